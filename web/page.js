"use strict";
// The page around the game: hands the address's options to the game, loads a scenario script
// named by the address, keeps the page still (no scrolling, zooming or long-press menus), offers
// full screen, and tells a test driving the browser when the first frame is drawn and how the
// game ended (window.sgPage).
//
// Address options: script=PATH (a scenario script on the same site, played as with --script),
// scene=NAME, seed=N, render-scale=S, lighting=L, and the flags dev, verbose, fps-report.
(function () {
  const params = new URLSearchParams(window.location.search);
  const args = ["--data-dir", "/data"];
  for (const name of ["scene", "seed", "render-scale", "lighting"]) {
    const v = params.get(name);
    if (v !== null && v !== "") args.push("--" + name, v);
  }
  for (const name of ["dev", "verbose", "fps-report"]) {
    if (params.has(name)) args.push("--" + name);
  }
  const script = params.get("script");
  const scriptFile = "/page-script.scn";
  if (script) args.push("--script", scriptFile);

  const status = document.getElementById("status");
  const loading = document.getElementById("loading");
  const page = (window.sgPage = { firstFrameMs: null, exitCode: null, error: null });

  function fail(text) {
    page.error = text;
    status.textContent = text;
    loading.classList.remove("done");
    console.error("page: " + text);
  }

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      if (text) status.textContent = text;
    },
    preRun: [
      () => {
        if (!script) return;
        // The script is read before the game starts, as a file of its own.
        Module.addRunDependency("script");
        fetch(script, { cache: "no-store" })
          .then((r) => {
            if (!r.ok) throw new Error("HTTP " + r.status);
            return r.text();
          })
          .then((text) => {
            Module.FS.writeFile(scriptFile, text);
            Module.removeRunDependency("script");
          })
          .catch((e) => fail("cannot load the script " + script + ": " + e.message));
      },
    ],
    onFirstFrame: () => {
      page.firstFrameMs = performance.now();
      loading.classList.add("done");
    },
    onGameExit: (code) => {
      page.exitCode = code;
      console.log("page: the game ended with exit code " + code);
    },
    onAbort: (what) => fail("the game stopped: " + what),
  };

  // Nothing but the game reacts to fingers: no long-press menu, no pinch or double-tap zoom, no
  // scrolling of the page.
  const stop = (e) => e.preventDefault();
  document.addEventListener("contextmenu", stop);
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("selectstart", stop);

  // Full screen (and landscape where the browser lets a page lock it).
  const button = document.getElementById("fullscreen");
  const root = document.documentElement;
  const canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  function showButton() {
    const full = document.fullscreenElement || document.webkitFullscreenElement;
    button.classList.toggle("hidden", !canFullscreen || !!full);
  }
  button.addEventListener("click", () => {
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    Promise.resolve(request.call(root, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
    Module.canvas.focus();
  });
  document.addEventListener("fullscreenchange", showButton);
  document.addEventListener("webkitfullscreenchange", showButton);
  showButton();
})();
