'use strict';

// Keeps the site's own files, and serves them from here from then on, with
// or without a network. A release has a cache of its own, named by its
// version and its files' digest: a new one is filled whole before it takes
// over, and the old one is then removed whole, so a page is never one
// release's files with another's.
const cacheName = '@CACHE@';
const files = @FILES@;
const scope = new URL('./', self.location.href).href;
const ownUrls = new Set(files.map((file) => new URL(file, scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Past the browser's own cache, so as to take this release's files.
    await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== cacheName)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  url.search = '';
  url.hash = '';
  // The site's files only; the page asks for nothing else, and the worker
  // fetches nothing else for it.
  const own = url.href === scope ? new URL('index.html', scope).href : url.href;
  if (event.request.method !== 'GET' || !ownUrls.has(own))
    return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(own)) ?? fetch(event.request);
  })());
});
