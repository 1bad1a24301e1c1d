"use strict";
// Keeps the site for offline use: every file is fetched afresh while the
// network is there, and taken from the cache this version filled when it is
// not. A new build is a new version (a digest of the files): it fills a
// cache of its own on the next visit and removes the older ones.
const version = "@VERSION@";
const cacheName = "debtclock-" + version;
const files = ["./", @FILE_LIST@];

// Each file from the server itself: a copy the browser's own cache still
// holds may be the last build's.
self.addEventListener("install", (event) => {
  const fresh = files.map((file) => new Request(file, { cache: "reload" }));
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("debtclock-") && name !== cacheName)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// Fresh from the network while it answers within a few seconds; else what
// was kept (a network that is there but dead must not keep a wall display
// waiting).
const patienceMilliseconds = 4000;

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const kept = caches.open(cacheName).then((cache) => cache.match(event.request, { ignoreSearch: true }));
  const fresh = fetch(event.request);
  event.respondWith(new Promise((resolve, reject) => {
    const fallBack = () => kept.then((response) => (response ? resolve(response) : fresh.then(resolve, reject)));
    const timer = setTimeout(fallBack, patienceMilliseconds);
    fresh.then((response) => {
      clearTimeout(timer);
      resolve(response);
    }, () => {
      clearTimeout(timer);
      fallBack();
    });
  }));
});
