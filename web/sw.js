// The service worker: keeps the game playable offline. The page registers it once the game runs,
// so that its downloads come after the game's first frame. Every file of the build is served from
// one cache per build; a new build (a new BUILD below, written by the build) gets a new cache,
// fetches the files afresh and drops the old cache.
'use strict';

const BUILD = '@BUILD@';
const CACHE = 'isopath-' + BUILD;
// Every file of the build: the page, the code, the shared data and every picture folder, so
// that a turned phone or a resized window that wants another folder plays offline too.
const FILES = @FILES@;

// Fetched from the network, never from the browser's HTTP cache: a host that sends no
// Cache-Control lets the browser keep the last build's files as fresh, and the new build's cache
// would keep them.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('isopath-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === 'navigate' ? 'index.html' : request;
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  })());
});
