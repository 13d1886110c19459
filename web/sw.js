// The host page's service worker: after one visit the game starts and plays
// with no network. It precaches the page and the game's versioned files (their
// names carry their content's hash; scripts/build-web writes the list and the
// version below) and answers them from its cache. The portal's service
// (/rest), the visit (/visit) and the portal configuration are never cached:
// they go to the network, and without one they fail, so an offline start is a
// logged-out one. A new build is a new cache, installed beside the old one
// and taken at the next start (the worker does not skip waiting, so a running
// page, mid-level or not, keeps the files it started with).
'use strict';

var VERSION = 'unbuilt';
var PRECACHE = [];
var CACHE = 'hopsa-' + VERSION;
var NEVER = /\/(rest|visit)(\/|\?|$)|\/portal-config\.json$/;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // A versioned name's content never changes, so the browser's HTTP cache
    // may hand it over; the page, the manifest and the icons come fresh.
    return cache.addAll(PRECACHE.map(function (u) {
      return new Request(u, {cache: /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(u) ? 'default' : 'reload'});
    }));
  }));
});

self.addEventListener('activate', function (event) {
  // Older builds' caches go once this build serves.
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('hopsa-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin || NEVER.test(url.pathname)) return;
  // The page itself, whatever its query (?visit=..., ?autoplay...), is this build's page.
  var key = request.mode === 'navigate' ? new URL('./', self.location.href).href : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'}).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
