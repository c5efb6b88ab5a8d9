// Rollway's service worker: the page plays offline once it has been loaded. Every request goes to
// the network first, so a new build shows as soon as it is served; what came back is kept, and
// served from the cache whenever the network cannot answer.
'use strict';
const cacheName = 'rollway';
const shell = ['./', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'rollway.js', 'rollway.wasm',
               'rollway.data', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(shell)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((cached) => cached || Response.error())));
});
