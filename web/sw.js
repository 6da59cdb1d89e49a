"use strict";
// The page's service worker: keeps the game's files, so that after the first visit the game
// starts without a network. The build writes the list of files and the build's name (a hash of
// them) in place of the two marks below (cmake/web/ServiceWorker.cmake); a new build is a new
// worker, which takes in the new files under a cache of its own and then drops the old caches.
//
// The game's files come from the cache first (the page opens at once, offline or not); every
// other request (the ads configuration, another site) goes to the network as it would without
// a worker.
const BUILD = "@SG_BUILD@";
const FILES = [@SG_FILES@];
// The caches of this page's folder (another copy of the game on the same site keeps its own).
const scope = new URL(self.registration.scope);
const PREFIX = "storegame:" + scope.pathname + ":";
const CACHE = PREFIX + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // Past the browser's own HTTP cache: the files of this build, not of an older one.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n)))
      )
      .then(() => self.clients.claim())
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length);
  // The page itself, with whatever options its address carries.
  const file = request.mode === "navigate" && (name === "" || name === "index.html") ? "index.html" : name;
  if (!FILES.includes(file)) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(file))
      .then((hit) => hit || fetch(request))
  );
});
