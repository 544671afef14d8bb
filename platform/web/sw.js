// The game's service worker: the whole build (page, script, wasm, content
// index, sounds and pictures) in one cache per version, so after one visit the
// game starts and plays with no network.
//
// A page keeps the version it started with: a new build installs into a cache
// of its own and takes over at once, but only pages started after that are
// served from it; a page already running goes on with its own build's files
// until it is closed or reloaded, so it never gets files of two builds. Which
// page runs which version is kept in a small cache of its own (the worker may
// be stopped and started again between two requests of one page); caches no
// running page uses are deleted. tools/web/precache.mjs writes the version and
// the file list into the copy that ships.
'use strict';
var VERSION = '@VERSION@';
var FILES = JSON.parse('@FILES@');
var PREFIX = 'fourfaces-';
var CACHE = PREFIX + VERSION;
var PAGES = 'fourfaces:pages';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the HTTP cache: a file that cache still holds from the last build
    // would put an old file into the new version.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

// Pages open before any worker ran (the first visit) were loaded from the
// network: they stay with this build, the one that was cached alongside.
self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.matchAll({ includeUncontrolled: true, type: 'window' }).then(function (open) {
    return caches.open(PAGES).then(function (pages) {
      return Promise.all(open.map(function (c) {
        return pages.match(pageKey(c.id)).then(function (known) { return known || remember(c.id, CACHE); });
      }));
    });
  }).then(function () { return self.clients.claim(); }).then(tidy));
});

function pageKey(id) { return new URL('./.page/' + encodeURIComponent(id), self.registration.scope).href; }

function versionOf(clientId) {
  if (!clientId) return Promise.resolve(CACHE);
  return caches.open(PAGES).then(function (pages) {
    return pages.match(pageKey(clientId)).then(function (r) { return r ? r.text() : CACHE; });
  });
}

function remember(clientId, cache) {
  if (!clientId) return Promise.resolve();
  return caches.open(PAGES).then(function (pages) { return pages.put(pageKey(clientId), new Response(cache)); });
}

// Drops the builds and the records of pages that are gone.
function tidy() {
  return Promise.all([self.clients.matchAll({ includeUncontrolled: true }), caches.open(PAGES)]).then(function (r) {
    var live = {}, pages = r[1];
    r[0].forEach(function (c) { live[pageKey(c.id)] = true; });
    return pages.keys().then(function (keys) {
      var used = {};
      used[CACHE] = true;
      return Promise.all(keys.map(function (k) {
        if (!live[k.url]) return pages.delete(k);
        return pages.match(k).then(function (v) { return v.text(); }).then(function (name) { used[name] = true; });
      })).then(function () { return caches.keys(); }).then(function (names) {
        return Promise.all(names.filter(function (n) { return n.indexOf(PREFIX) === 0 && !used[n]; })
          .map(function (n) { return caches.delete(n); }));
      });
    });
  });
}

self.addEventListener('message', function (event) {
  // A page that has started: the page it replaced is gone by now.
  if (event.data === 'started') event.waitUntil(tidy());
  else if (event.data === 'version' && event.source) {
    versionOf(event.source.id).then(function (v) { event.source.postMessage({ version: v.slice(PREFIX.length) }); });
  }
});

function fromCache(name, key, req) {
  return caches.open(name).then(function (cache) { return cache.match(key); }).then(function (hit) {
    // Not part of the build (a pack beside the game): the network serves it.
    return hit || fetch(req);
  });
}

self.addEventListener('fetch', function (event) {
  var req = event.request;
  if (req.method !== 'GET') return;
  var url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  if (req.mode === 'navigate') {
    // A start: the newest build, for everything this page will ask for.
    event.respondWith(fromCache(CACHE, new URL('./', self.registration.scope).href, req));
    event.waitUntil(remember(event.resultingClientId, CACHE).then(tidy));
    return;
  }
  event.respondWith(versionOf(event.clientId).then(function (name) {
    return caches.has(name).then(function (ok) { return fromCache(ok ? name : CACHE, url.origin + url.pathname, req); });
  }));
});
