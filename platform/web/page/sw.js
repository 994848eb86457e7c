// Keeps every file of the game, so that once the page has been opened it plays with no
// network. A new build (another version in build-info.js) replaces the old copy.
importScripts('build-info.js');
const CACHE = 'little-mason-' + self.LM_BUILD.version;

self.addEventListener('install', function (event) {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(['./'].concat(self.LM_BUILD.files))).then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', function (event) {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('little-mason-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own files from the copy (?scene=4 is the same page); the network only for
  // what the copy lacks.
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)),
    ),
  );
});
