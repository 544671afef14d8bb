// Starts the game on the page: fetches the content index (and, with
// ?pack=DIR, that pack's manifest) while the wasm downloads, writes them into
// the in-memory file system before main() runs, then hands the canvas, input
// and the test hook to the game.
//
// URL parameters: pack=DIR (a folder beside the page holding a pack's
// manifest.json and pictures), seed=N (the random seed; the clock otherwise).
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var params = new URLSearchParams(location.search);
  var CONTENT = '/content', PACK = '/pack';
  var packDir = params.get('pack') || '';
  // Only folders of this site: no scheme, no other host, no climbing out.
  if (packDir && (/^[a-z][a-z0-9+.-]*:|^\/\/|(^|\/)\.\.(\/|$)/i.test(packDir) || packDir.indexOf('\\') >= 0)) {
    FF.log('ignored pack parameter: ' + packDir);
    packDir = '';
  }
  packDir = packDir.replace(/\/+$/, '');

  // A path in the in-memory file system to the address the browser fetches.
  FF.urlOf = function (path) {
    if (path.indexOf(PACK + '/') === 0) return packDir + path.slice(PACK.length);
    if (path.indexOf(CONTENT + '/') === 0) return 'content' + path.slice(CONTENT.length);
    return path;
  };

  function json(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
      return r.json();
    });
  }

  function base64(text) {
    var s = atob(text), b = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);
    return b;
  }

  // The loader checks each picture's signature: fetch only those bytes.
  function head(url) {
    return fetch(url, { headers: { Range: 'bytes=0-15' } }).then(function (r) {
      if (!r.ok) return new Uint8Array(0);
      return r.arrayBuffer().then(function (b) { return new Uint8Array(b.slice(0, 16)); });
    }, function () { return new Uint8Array(0); });
  }

  function packFiles(manifest) {
    var list = [];
    ['male', 'female', 'everyone'].forEach(function (pool) {
      (manifest[pool] || []).forEach(function (e) {
        if (e && typeof e.image === 'string' && e.image.indexOf('..') < 0) list.push(e.image);
      });
    });
    return Promise.all(list.map(function (rel) {
      return head(packDir + '/' + rel).then(function (bytes) { return [rel, bytes]; });
    }));
  }

  // The canvas draws with the shipped font as soon as it has arrived.
  if (document.fonts) ['400 20px Quicksand', '700 20px Quicksand'].forEach(function (f) {
    document.fonts.load(f).catch(function () {});
  });

  var started = performance.now();
  var content = json('content/index.json');
  var pack = packDir ? fetch(packDir + '/manifest.json').then(function (r) {
    if (!r.ok) throw new Error(packDir + '/manifest.json: HTTP ' + r.status);
    return r.text();
  }).then(function (text) {
    var m = null;
    try { m = JSON.parse(text); } catch (e) { /* the loader names the problem */ }
    return (m ? packFiles(m) : Promise.resolve([])).then(function (heads) { return { text: text, heads: heads }; });
  }) : Promise.resolve(null);

  function mkdirs(FS, path) {
    var parts = path.split('/'), at = '';
    for (var i = 1; i < parts.length - 1; i++) {
      at += '/' + parts[i];
      try { FS.mkdir(at); } catch (e) { /* exists */ }
    }
  }

  function write(FS, path, data) {
    mkdirs(FS, path);
    FS.writeFile(path, data);
  }

  function install(M, index, packed) {
    var FS = M.FS;
    Object.keys(index.files).forEach(function (rel) { write(FS, CONTENT + '/' + rel, index.files[rel]); });
    Object.keys(index.heads).forEach(function (rel) { write(FS, CONTENT + '/' + rel, base64(index.heads[rel])); });
    if (packed) {
      write(FS, PACK + '/manifest.json', packed.text);
      packed.heads.forEach(function (h) { write(FS, PACK + '/' + h[0], h[1]); });
    }
  }

  var canvas = document.getElementById('game');
  FF.attachCanvas(canvas);
  var args = ['--seed', params.get('seed') || String(Date.now() % 2147483647)];
  if (packDir) args.push('--pack', PACK);

  var M = window.Module = {
    arguments: args,
    print: FF.log,
    printErr: FF.log,
    locateFile: function (p) { return p; },
    onAbort: function (what) { FF.fatal('The game stopped: ' + what); },
    preRun: [function () {
      M.addRunDependency('content');
      Promise.all([content, pack]).then(function (r) {
        install(M, r[0], r[1]);
        FF.contentMs = performance.now() - started;
        M.removeRunDependency('content');
      }).catch(function (e) {
        FF.fatal('The game cannot load its content: ' + e.message);
      });
    }],
    postRun: [function () {
      FF.fitCanvas(canvas, M);
      FF.startInput(canvas, M);
      FF.started = true;
      FF.registerOffline();
    }]
  };

  var script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = function () { FF.fatal('The game cannot load (game.js is missing).'); };
  document.body.appendChild(script);
})();
