// Starts the game on the page: fetches the content index (and, with
// ?pack=DIR, that pack's manifest, but none of its pictures) while the wasm
// downloads, writes them into the in-memory file system before main() runs,
// takes the start's steps, then hands the canvas, input and the test hook
// to the game.
//
// URL parameters: pack=NAME (a folder beside the page holding a pack's
// manifest.json and pictures), seed=N (the random seed; the clock otherwise).
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var params = new URLSearchParams(location.search);
  var CONTENT = '/content', PACK = '/pack';
  // ?pack=NAME plays the pack in the folder NAME beside the page. Only a
  // plain name is taken, and its address, worked out by the URL parser, must
  // stay on this site and directly under the page's folder: a pack can
  // neither come from elsewhere nor reach outside the game.
  function packBase(name) {
    if (!/^[A-Za-z0-9_-]{1,64}$/.test(name)) return '';
    var folder = new URL('.', location.href);
    var url = new URL(name + '/', folder);
    if (url.origin !== location.origin || url.pathname !== folder.pathname + name + '/') return '';
    return url.href;
  }
  var packName = params.get('pack');
  var packUrl = packName === null ? '' : packBase(packName);
  if (packName !== null && !packUrl) {
    FF.log('this pack cannot be opened: ' + JSON.stringify(packName));
    FF.toast('This pack cannot be opened: playing the sample cast');
  }
  var packDir = packUrl.replace(/\/$/, '');
  FF.packUrl = packUrl;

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

  // The page paints its loading logo (written into the page) before it
  // asks for anything else: the first paint waits for no download, and the
  // content, the fonts and the game, fetched next, arrive while the logo
  // shows. The picture is decoded apart from the page, so a paint may come
  // before it: the game waits for the browser to report the logo's paint as
  // the largest so far. A browser that reports no such paint starts it a
  // frame after the frame that draws the decoded logo, and so does one that
  // does not report it in half a second more.
  function afterLogo(run) {
    var done = false;
    var once = function () {
      if (!done) run();
      done = true;
    };
    // A page opened in the background paints nothing until it is shown.
    var hidden = function () { if (document.visibilityState === 'hidden') once(); };
    document.addEventListener('visibilitychange', hidden);
    hidden();
    var types = window.PerformanceObserver && PerformanceObserver.supportedEntryTypes;
    var reported = !!types && types.indexOf('largest-contentful-paint') >= 0;
    if (reported) {
      var seen = new PerformanceObserver(function (list) {
        if (!list.getEntries().length) return;
        seen.disconnect();
        setTimeout(once, 0);
      });
      seen.observe({ type: 'largest-contentful-paint', buffered: true });
    }
    var drawn = function () {
      requestAnimationFrame(function () {
        requestAnimationFrame(function () { setTimeout(once, reported ? 500 : 0); });
      });
    };
    var logo = document.querySelector('#loading img');
    if (logo && logo.decode) logo.decode().then(drawn, drawn);
    else drawn();
  }

  // The canvas draws with the shipped font as soon as it has arrived; a font
  // the browser cannot use is said once, and the canvas draws with another.
  function loadFonts() {
    if (document.fonts) ['400 20px Quicksand', '700 20px Quicksand'].forEach(function (f) {
      var broken = function () { FF.log('content/fonts: the font for "' + f + '" cannot be used; drawing with another'); };
      document.fonts.load(f).then(function (faces) { if (!faces.length) broken(); }, broken);
    });
  }

  var started = performance.now();
  var content = null, pack = null;
  // The content's index, and a pack's start: its manifest alone, one request
  // whatever its size (its pictures are fetched, and checked, when a board
  // first draws them: packpictures.js).
  function fetchContent() {
    content = json('content/index.json');
    pack = packDir ? fetch(packDir + '/manifest.json').then(function (r) {
      if (!r.ok) throw new Error(packDir + '/manifest.json: HTTP ' + r.status);
      return r.text();
    }) : Promise.resolve(null);
  }

  // Runs step() once per task while it returns true, then done(). A message
  // to itself is the next task at once; a timer may wait 4 ms or more.
  function eachTask(step, done) {
    var channel = new MessageChannel();
    channel.port1.onmessage = function () {
      if (step()) return channel.port2.postMessage(0);
      channel.port1.close();
      done();
    };
    channel.port2.postMessage(0);
  }

  // The folders made so far: asking the file system to make one that is
  // there costs it an exception.
  var made = {};
  function mkdirs(FS, path) {
    var parts = path.split('/'), at = '';
    for (var i = 1; i < parts.length - 1; i++) {
      at += '/' + parts[i];
      if (made[at]) continue;
      made[at] = true;
      try { FS.mkdir(at); } catch (e) { /* exists */ }
    }
  }

  function write(FS, path, data) {
    mkdirs(FS, path);
    FS.writeFile(path, data);
  }

  // Some 300 files go into the in-memory file system, more than a slow
  // phone writes in a frame's time: they are written a share per task.
  var SLICE_MS = 8;
  function install(M, index, packed, done) {
    var FS = M.FS, files = [];
    Object.keys(index.files).forEach(function (rel) { files.push([CONTENT + '/' + rel, index.files[rel]]); });
    Object.keys(index.heads).forEach(function (rel) { files.push([CONTENT + '/' + rel, index.heads[rel], true]); });
    if (packed !== null) files.push([PACK + '/manifest.json', packed]);
    var next = 0;
    eachTask(function () {
      try {
        for (var end = performance.now() + SLICE_MS; next < files.length && performance.now() < end; next++) {
          var f = files[next];
          write(FS, f[0], f[2] ? base64(f[1]) : f[1]);
        }
      } catch (e) {
        FF.fatal('The game cannot load its content: ' + f[0] + ': ' + e.message);
        return false;
      }
      return next < files.length;
    }, function () { if (next === files.length) done(); });
  }

  var canvas = document.getElementById('game');
  FF.attachCanvas(canvas);
  var args = ['--seed', params.get('seed') || String(Date.now() % 2147483647)];
  if (packDir) args.push('--pack', PACK, '--pack-pictures', 'when-drawn');
  if (FF.skipSplash) args.push('--splash', '0');

  // One tab plays at a time. Each tab keeps its own copy of the store, so a
  // second one playing beside the first would undo the other's coins and
  // levels when it saved. A second tab says so and waits: it starts, reading
  // the store afresh, once the first one is closed or has quit.
  function oneTab(M) {
    if (!navigator.locks) return;
    M.addRunDependency('one tab');
    var wait = document.getElementById('elsewhere'), logo = document.getElementById('loading');
    var show = function (waiting) {
      if (wait) wait.hidden = !waiting;
      if (logo) logo.hidden = waiting;
    };
    var hold = function () {
      show(false);
      M.removeRunDependency('one tab');
      return new Promise(function (release) { FF.releaseTab = release; });
    };
    navigator.locks.request('fourfaces-game', { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      show(true);
      navigator.locks.request('fourfaces-game', hold);
      return null;
    });
  }

  var M = window.Module = {
    arguments: args,
    print: FF.log,
    printErr: FF.log,
    locateFile: function (p) { return p; },
    onAbort: function (what) { FF.fatal('The game stopped: ' + what); },
    preRun: [function () {
      oneTab(M);
      if (FF.mountShelf) FF.mountShelf(M);
      M.addRunDependency('content');
      Promise.all([content, pack]).then(function (r) {
        install(M, r[0], r[1], function () {
          FF.contentMs = performance.now() - started;
          M.removeRunDependency('content');
        });
      }).catch(function (e) {
        FF.fatal('The game cannot load its content: ' + e.message);
      });
    }],
    postRun: [function () { stepStart(M); }]
  };

  // main() has only begun the start: its steps (the content's parts, each
  // scene's check) run one per task, so the browser paints and answers
  // between them instead of waiting for the whole start. How long each step
  // took, in ms, is kept for the benchmarks.
  FF.startSteps = [];
  function stepStart(M) {
    var r = 1;
    eachTask(function () {
      var t = performance.now();
      r = M._ff_start_step();
      FF.startSteps.push(performance.now() - t);
      return r > 0;
    }, function () {
      // < 0: the content cannot serve, and the page shows why.
      if (r !== 0) return;
      FF.fitCanvas(canvas, M);
      FF.startInput(canvas, M);
      FF.startLoop(M);
      if (FF.startDrops) FF.startDrops();
      FF.started = true;
      FF.registerOffline();
    });
  }

  afterLogo(function () {
    fetchContent();
    loadFonts();
    var script = document.createElement('script');
    script.src = 'game.js';
    script.onerror = function () { FF.fatal('The game cannot load (game.js is missing).'); };
    document.body.appendChild(script);
  });
})();
