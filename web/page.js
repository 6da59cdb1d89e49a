"use strict";
// The page around the game: hands the address's options to the game, loads a scenario script
// named by the address, keeps the page still (no scrolling, zooming or long-press menus), offers
// full screen, and tells a test driving the browser when the first frame is drawn and how the
// game ended (window.sgPage).
//
// Address options: script=PATH (a scenario script on the same site, played as with --script;
// script=- takes the lines from sgPage.script(text) instead, answering as --script - does),
// scene=NAME, seed=N, render-scale=S, lighting=L, remote-config=URL (where the ads configuration
// comes from; another site's address needs that site to allow this one, CORS), and the flags
// dev, verbose, fps-report, fixed-step.
(function () {
  const params = new URLSearchParams(window.location.search);
  const args = ["--data-dir", "/data"];
  for (const name of ["scene", "seed", "render-scale", "lighting", "remote-config"]) {
    const v = params.get(name);
    if (v !== null && v !== "") args.push("--" + name, v);
  }
  for (const name of ["dev", "verbose", "fps-report", "fixed-step"]) {
    if (params.has(name)) args.push("--" + name);
  }
  const script = params.get("script");
  const scriptFile = "/page-script.scn";
  const fromPage = script === "-";
  if (script) args.push("--script", fromPage ? "-" : scriptFile);

  const status = document.getElementById("status");
  const loading = document.getElementById("loading");
  const page = (window.sgPage = {
    firstFrameMs: null,
    exitCode: null,
    error: null,
    // With script=-: lines of the scenario language for the game, and the end of them.
    script: (text) => withText("_sg_page_script", text),
    endScript: () => Module._sg_page_script_end(),
  });

  // Calls the game's function `name` with `text` as a C string. (Not ccall: while the game waits
  // for the next frame, ccall answers with a promise that settles only when the game ends.)
  function withText(name, text) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    try {
      Module[name](at);
    } finally {
      Module._free(at);
    }
  }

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
      // The saved game, read back from the browser's storage before the game starts (store.js).
      () => sgStore.mountInto(Module),
      () => {
        if (!script || fromPage) return;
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

  // While a text field of the game is edited the hidden box holds the focus (a phone shows its
  // keyboard). What it holds is mirrored into the field: each change goes over as the Backspaces
  // back to where the two agree and the text after that, so a phone's word suggestions and
  // corrections arrive as they are shown.
  const typing = document.getElementById("typing");
  let sent = "";
  // Keys and text go to the game after the browser's key or input event is over (keys handed
  // over from inside one are lost); a key's release two frames after its press, so that the
  // game sees it down in a frame of its own.
  function sendKey(code) {
    setTimeout(() => {
      Module._sg_page_key(code, 1);
      requestAnimationFrame(() => requestAnimationFrame(() => Module._sg_page_key(code, 0)));
    }, 0);
  }
  typing.addEventListener("input", () => setTimeout(mirror, 0));
  function mirror() {
    const now = typing.value;
    let same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
    for (let i = same; i < sent.length; i++) sendKey(8);
    if (now.length > same) withText("_sg_page_text", now.slice(same));
    sent = now;
  }
  for (const kind of ["keydown", "keyup", "keypress"]) {
    typing.addEventListener(kind, (e) => {
      // The box's keys are the field's: the game's keys (walking, E, T, P) stay still.
      e.stopPropagation();
      if (kind !== "keydown" || e.isComposing) return;
      if (e.key === "Enter" || e.key === "Escape") {
        e.preventDefault();
        sendKey(e.key === "Enter" ? 13 : 27);
      } else if (e.key === "Backspace" && typing.value === "") {
        sendKey(8);  // nothing in the box to take it from: the field's own text
      }
    });
  }
  Module.sgTextInput = (on) => {
    if (on) {
      typing.value = "";
      sent = "";
      typing.focus({ preventScroll: true });
    } else if (document.activeElement === typing) {
      typing.blur();
    }
  };

  // Nothing but the game reacts to fingers: no long-press menu, no pinch or double-tap zoom, no
  // scrolling of the page.
  const stop = (e) => e.preventDefault();
  document.addEventListener("contextmenu", stop);
  document.addEventListener("gesturestart", stop);
  document.addEventListener("dblclick", stop);
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("selectstart", stop);

  // Sound. Browsers let a page's sound start only after the player has touched, clicked or
  // typed in it, and count a finger's lifting, not its landing (so the game's sound library's
  // own unlock, at the first touchstart, fails on phones): the game's audio (SDL's
  // AudioContext) is resumed at every such input until it plays. While the tab is hidden it is
  // suspended (the game's frames stop then too, and with them its clock: the first frame after
  // counts a tenth of a second at most), and it goes on when the tab is shown again.
  const audio = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
  page.sound = () => (audio() ? audio().state : "none");
  function resumeSound() {
    const ctx = audio();
    if (ctx && ctx.state === "suspended" && document.visibilityState === "visible")
      ctx.resume().catch(() => {});
  }
  for (const kind of ["pointerup", "touchend", "mousedown", "keydown"])
    document.addEventListener(kind, resumeSound, { capture: true, passive: true });
  document.addEventListener("visibilitychange", () => {
    const ctx = audio();
    if (!ctx) return;
    if (document.visibilityState === "hidden") {
      if (ctx.state === "running") ctx.suspend().catch(() => {});
    } else if (navigator.userActivation ? navigator.userActivation.hasBeenActive : true) {
      resumeSound();
    }
  });

  // A hidden tab may be ended by the browser without another word (a phone does it to save
  // memory), and its frames stop: the game keeps the store as it stands at once, and store.js
  // takes it into the browser's storage.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && page.firstFrameMs !== null && page.exitCode === null)
      Module._sg_page_hidden();
  });

  // Offline: the service worker keeps the game's files for the next visit (browsers run one
  // only on https:// addresses and on localhost). sgPage.offline says when it holds them.
  page.offline = false;
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker
      .register("sw.js", { updateViaCache: "none" })
      .then(() => navigator.serviceWorker.ready)
      .then(() => {
        page.offline = true;
      })
      .catch((e) => console.warn("page: no service worker: " + e.message));
  }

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
