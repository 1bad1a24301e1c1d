"use strict";
// Keeps the site for offline use: every file is fetched afresh while the
// network is there, and taken from the cache this version filled when it is
// not. A new build is a new version (a digest of the files): it fills a
// cache of its own on the next visit and removes the older ones.
const version = "@VERSION@";
const cacheName = "debtclock-" + version;
const files = ["./", @FILE_LIST@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("debtclock-") && name !== cacheName)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(fetch(event.request).catch(() =>
    caches.open(cacheName)
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((kept) => kept || Response.error())));
});
