// The service worker: keeps the page's files so that the game starts and
// plays without a network after its first visit. The hashed files never
// change under their names, so they come from the cache; the page itself is
// asked of the network first (an update reaches the player) and falls back
// to the cache. Everything else (the update feed, the download page) goes to
// the network untouched.
'use strict';

const version = 'kf-/* version */';
const offlineFiles = [/* offline files */];
const networkWaitMs = 3000;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(offlineFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('kf-') && key !== version)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

async function pageFirstFromNetwork(request) {
  try {
    const answer = await fetch(request, { signal: AbortSignal.timeout(networkWaitMs) });
    if (answer.ok) return answer;
  } catch (error) {
    // offline or too slow: the kept page
  }
  return (await caches.match('./', { cacheName: version })) || Response.error();
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const address = new URL(request.url);
  if (request.method !== 'GET' || address.origin !== self.location.origin) return;
  const name = address.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (name === '' || name === 'index.html') {
    event.respondWith(pageFirstFromNetwork(request));
  } else if (offlineFiles.includes(name)) {
    event.respondWith(caches.match(name, { cacheName: version }).then((kept) => kept || fetch(request)));
  }
});
