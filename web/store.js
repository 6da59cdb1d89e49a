"use strict";
// The saved game in the browser. The game keeps its data folder (/data: the settings file, the
// scene saves, the configuration cache) in the page's memory, as files, and writes them there at
// once; this copies the folder into IndexedDB, so that it outlives the tab.
//
// - Before the game starts, the folder is read back from IndexedDB (sgStore.mountInto(Module)
//   from the page's preRun): the game finds its saved settings and scene saves where it left
//   them, or nothing on a first visit.
// - After each write of the game's disk writer (sgStore.changed(), from the game) the whole
//   folder is compared with what IndexedDB holds and what differs goes there in ONE readwrite
//   transaction: all of it or none. The copy is taken between two frames, when every write the
//   game handed over is whole (the game writes on its one thread and never waits), so IndexedDB
//   always holds the folder as it was after some write of the game and before the next one: the
//   desktop's promise that the disk holds the state after a prefix of the game's writes, a
//   scene save old or new and never torn. A write is committed once its transaction completes.
// - One transaction at a time: writes made meanwhile go in the next one, as soon as the one on
//   its way ends, so a frame never waits and a burst of writes costs one or two transactions.
// - A transaction the browser refuses (the page's storage full, storage switched off) leaves
//   IndexedDB as it was; the game plays on, says so on screen, and the copy is tried again at
//   growing intervals (0.1 s up to 2 s) until it goes through.
// - One tab owns the saved game (a Web Lock, held while the tab lives); a second tab plays
//   without saving, as a second copy of the game on the desktop does.
// - A browser that gives the page no storage at all (some private windows) leaves the game in
//   memory only: it plays on and says that its progress cannot be kept.
//
// What the game and a test read: sgStore.owner, .problem, .lasting, .changes (writes the game
// reported), .durable (the value of .changes that the newest committed copy includes), .busy,
// .syncs, .failures, .latencies (ms from a write to its commit, the last 200).
(function () {
  const DB_NAME = "storegame";
  const DB_VERSION = 1;
  const FILES = "files"; // key: the path inside the data folder; value: { bytes: Uint8Array }
  const LOCK = "storegame-data-folder";
  const FOLDER = "/data";

  const store = (window.sgStore = {
    owner: null,
    holder: "",
    problem: "",
    lasting: true,
    changes: 0,
    durable: 0,
    busy: false,
    syncs: 0,
    failures: 0,
    latencies: [],
    persisted: null,
    news: [], // what the game's log should say: taken by the game (takeNews)
  });

  let db = null;
  let fs = null;
  const kept = new Map(); // what IndexedDB holds: path -> bytes
  let firstUnsynced = null; // when the oldest write not yet committed was reported
  let retryDelay = 0;
  let retryTimer = null;
  let scheduled = false;

  function say(level, text) {
    store.news.push({ level, text });
  }

  function request(req) {
    return new Promise((resolve, reject) => {
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
  }

  function openDb() {
    return new Promise((resolve, reject) => {
      let req;
      try {
        req = indexedDB.open(DB_NAME, DB_VERSION);
      } catch (e) {
        reject(e);
        return;
      }
      req.onupgradeneeded = () => {
        if (!req.result.objectStoreNames.contains(FILES)) req.result.createObjectStore(FILES);
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
      req.onblocked = () => reject(new Error("the saved game is held by an older copy of the page"));
    });
  }

  async function readAll(database) {
    const tx = database.transaction(FILES, "readonly");
    const os = tx.objectStore(FILES);
    const [keys, values] = await Promise.all([request(os.getAllKeys()), request(os.getAll())]);
    const files = new Map();
    keys.forEach((key, i) => {
      const v = values[i];
      if (typeof key === "string" && v && v.bytes instanceof Uint8Array && safePath(key)) {
        files.set(key, v.bytes);
      } else {
        // A record this page never writes: the game goes on without it (a damaged save is
        // found and moved aside by the game itself, with its own log line).
        say("error", "saving: left out a record of the browser's storage that is not a file: " +
            String(key).slice(0, 80));
      }
    });
    return files;
  }

  function safePath(p) {
    return p.length > 0 && p.length < 256 && !p.startsWith("/") &&
      p.split("/").every((part) => part !== "" && part !== "." && part !== "..");
  }

  // Waits a moment for the lock: the tab that this one reloads lets it go as it unloads.
  function takeLock() {
    if (!navigator.locks) return Promise.resolve(true); // not on an http:// address other than localhost
    return new Promise((resolve) => {
      const abort = new AbortController();
      const timer = setTimeout(() => abort.abort(), 2500);
      navigator.locks
        .request(LOCK, { signal: abort.signal }, () => {
          clearTimeout(timer);
          resolve(true);
          return new Promise(() => {}); // held while the tab lives
        })
        .catch(() => resolve(false));
    });
  }

  function describe(e) {
    if (!e) return "unknown error";
    if (e.name === "QuotaExceededError") return "the browser's storage for this page is full";
    return (e.name && e.name !== "Error" ? e.name + ": " : "") + (e.message || String(e));
  }

  // Starts at once, while the game's files download.
  const ready = (async () => {
    const owned = takeLock();
    let files = new Map();
    try {
      db = await openDb();
      files = await readAll(db);
    } catch (e) {
      db = null;
      store.lasting = false;
      store.problem = "this browser keeps no saved games for this page";
      say("error", "saving: the browser's storage cannot be opened (" + describe(e) + "); " +
          "the game plays without saving");
    }
    store.owner = await owned;
    if (!store.owner) store.holder = "another tab of this page";
    if (db && store.owner && navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then((granted) => {
        store.persisted = granted;
        say("info", granted ? "storage: the browser keeps the saved game until the player clears it"
                    : "storage: the browser may clear the saved game when it runs short of space");
      }, () => {});
    }
    return files;
  })();

  function mkdirs(path) {
    const parts = path.split("/");
    let at = "";
    for (const part of parts) {
      at += "/" + part;
      try {
        fs.mkdir(at);
      } catch (e) {
        // there already
      }
    }
  }

  // Page's preRun: the data folder is in place before the game's main() runs.
  store.mountInto = (Module) => {
    Module.addRunDependency("saved-game");
    ready.then((files) => {
      fs = Module.FS;
      mkdirs(FOLDER.slice(1));
      for (const [path, bytes] of files) {
        const slash = path.lastIndexOf("/");
        if (slash > 0) mkdirs(FOLDER.slice(1) + "/" + path.slice(0, slash));
        fs.writeFile(FOLDER + "/" + path, bytes);
        kept.set(path, bytes);
      }
      Module.removeRunDependency("saved-game");
    });
  };

  function listFolder() {
    const out = new Map();
    const walk = (dir, rel) => {
      for (const name of fs.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const path = dir + "/" + name;
        const mode = fs.stat(path).mode;
        if (fs.isDir(mode)) walk(path, rel + name + "/");
        else if (fs.isFile(mode)) out.set(rel + name, fs.readFile(path));
      }
    };
    walk(FOLDER, "");
    return out;
  }

  function same(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  function canWrite() {
    return db !== null && fs !== null && store.owner === true;
  }

  // The game: its disk writer has written (a settings commit, a whole file). Copied after the
  // frame, once the game has handed the browser back its thread.
  store.changed = () => {
    store.changes += 1;
    if (firstUnsynced === null) firstUnsynced = performance.now();
    if (!scheduled) {
      scheduled = true;
      queueMicrotask(() => {
        scheduled = false;
        sync();
      });
    }
  };

  function sync() {
    if (!canWrite() || store.busy || retryTimer !== null) return;
    const upTo = store.changes;
    const since = firstUnsynced;
    firstUnsynced = null; // the copy below takes those writes in
    const now = listFolder();
    const puts = [];
    const gone = [];
    for (const [path, bytes] of now) {
      const before = kept.get(path);
      if (!before || !same(before, bytes)) puts.push([path, bytes]);
    }
    for (const path of kept.keys()) if (!now.has(path)) gone.push(path);
    if (puts.length === 0 && gone.length === 0) {
      committed(upTo, null); // IndexedDB holds these bytes already
      return;
    }
    store.busy = true;
    let tx;
    try {
      tx = db.transaction(FILES, "readwrite", { durability: "strict" });
      const os = tx.objectStore(FILES);
      for (const [path, bytes] of puts) os.put({ bytes }, path);
      for (const path of gone) os.delete(path);
    } catch (e) {
      if (tx) {
        try {
          tx.abort();
        } catch (ignored) {
          // already over
        }
      }
      failed(e, since);
      return;
    }
    tx.oncomplete = () => {
      store.busy = false;
      for (const [path, bytes] of puts) kept.set(path, bytes);
      for (const path of gone) kept.delete(path);
      committed(upTo, since);
    };
    // A failed request aborts the transaction (none of its writes land); the abort says why.
    tx.onabort = () => failed(tx.error, since);
  }

  function committed(upTo, since) {
    store.syncs += 1;
    store.durable = upTo;
    if (since !== null) {
      store.latencies.push(performance.now() - since);
      if (store.latencies.length > 200) store.latencies.shift();
    }
    if (store.problem) say("info", "saving: the browser's storage takes the game's writes again");
    store.problem = "";
    retryDelay = 0;
    if (store.changes > upTo) sync();
  }

  function failed(e, since) {
    store.busy = false;
    if (since !== null) firstUnsynced = since; // still waiting, since then
    store.failures += 1;
    const why = describe(e);
    if (why !== store.problem) {
      say("error", "saving: could not save the game in the browser's storage: " + why +
          " (kept in memory and tried again until it goes through)");
    }
    store.problem = why;
    retryDelay = Math.min(2000, Math.max(100, retryDelay * 2));
    retryTimer = setTimeout(() => {
      retryTimer = null;
      sync();
    }, retryDelay);
  }

  // A hidden tab may be closed without another word: what is waiting goes now.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && firstUnsynced !== null) sync();
  });

  // Every committed write at once, for tools and tests: resolves when nothing the game wrote
  // is waiting (or after `ms`), with whether that is so.
  store.idle = (ms) =>
    new Promise((resolve) => {
      const until = performance.now() + (ms || 10000);
      const check = () => {
        if (store.durable >= store.changes && !store.busy) resolve(true);
        else if (performance.now() > until) resolve(false);
        else setTimeout(check, 10);
      };
      check();
    });

  function base64(files) {
    const out = {};
    for (const [path, bytes] of files) {
      let s = "";
      for (let i = 0; i < bytes.length; i += 0x8000)
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      out[path] = btoa(s);
    }
    return out;
  }
  // For tools and tests, as { path: base64 }: the files IndexedDB holds, and the files of the
  // game's folder in memory.
  store.readSaved = async () => base64(await readAll(db || (await openDb())));
  store.readFolder = () => base64(fs ? listFolder() : new Map());
})();
