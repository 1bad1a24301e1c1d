"use strict";
// Keeps the site for offline use, one build whole. A build's files are all
// fetched from the server and each checked against its digest before that
// build is used; from then on every page is served every file from the one
// build kept, whatever the network does (slow, gone, or answering with an
// error page), so a page never gets one build's program with another's
// WebAssembly. A new build is a new worker: it fetches its files whole in
// the background, and takes over once the page on show has loaded (the next
// load is the new build's); one it cannot fetch whole leaves the old build
// in use. A kept copy the browser has emptied is filled again, file by
// file, from the network, as long as the server still has this build.
const version = "@VERSION@";
const cacheName = "debtclock-" + version;
// Each file with the SHA-256 of this build's; the site's root is its page.
const digests = {
  @FILE_TABLE@
};
digests["./"] = digests["index.html"];
const names = Object.keys(digests);

const keyOf = (name) => new URL(name, self.registration.scope).href;

// The site's file a request asks for (the address's query aside), or null.
function nameOf(url) {
  const scope = new URL(self.registration.scope);
  const asked = new URL(url);
  if (asked.origin !== scope.origin || !asked.pathname.startsWith(scope.pathname)) return null;
  const name = asked.pathname.slice(scope.pathname.length) || "./";
  return Object.hasOwn(digests, name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// This build's file from the server itself (not a copy the browser's own
// cache may hold of another build), or an error.
async function fetchChecked(name) {
  const response = await fetch(new Request(keyOf(name), { cache: "reload" }));
  if (!response.ok) throw new Error(name + ": " + response.status);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", body)) !== digests[name])
    throw new Error(name + " is another build's");
  const { status, statusText, headers } = response;
  return () => new Response(body, { status, statusText, headers });
}

async function keepWhole() {
  const fetched = await Promise.all(names.map(async (name) => [name, await fetchChecked(name)]));
  const cache = await caches.open(cacheName);
  try {
    await Promise.all(fetched.map(([name, made]) => cache.put(keyOf(name), made())));
  } catch (error) {
    await caches.delete(cacheName);
    throw error;
  }
}

// Whatever the kept copy lacks, from the network.
async function refill() {
  const cache = await caches.open(cacheName);
  await Promise.all(names.map(async (name) => {
    if (await cache.match(keyOf(name))) return;
    try {
      await cache.put(keyOf(name), (await fetchChecked(name))());
    } catch (error) {
      // offline, or the server has another build now: its worker comes next
    }
  }));
}

self.addEventListener("install", (event) => event.waitUntil(keepWhole()));

// A page that has loaded tells a new worker to take over, so that no page
// in the middle of loading gets files of two builds.
self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((kept) => Promise.all(kept.filter((name) => name.startsWith("debtclock-") && name !== cacheName)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

async function serve(name, request) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(keyOf(name));
  if (kept) return kept;
  try {
    const made = await fetchChecked(name);
    await cache.put(keyOf(name), made());
    return made();
  } catch (error) {
    // Nothing of this build to be had: what the network gives, as without
    // a worker.
    return fetch(request);
  }
}

self.addEventListener("fetch", (event) => {
  const name = event.request.method === "GET" ? nameOf(event.request.url) : null;
  if (name === null) return;
  event.respondWith(serve(name, event.request));
  if (event.request.mode === "navigate") event.waitUntil(refill());
});
