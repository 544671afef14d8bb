// The player's own packs in the page: photos chosen with the file picker (a
// few files or a whole folder) or dropped on the page, the shelf kept in the
// browser's IndexedDB, the pictures of kept packs drawn from the game's file
// system, and a line of text typed over the canvas (a pack's new name).
//
// Picked photos stay File objects here: the folder the builder reads
// (/incoming/N/) holds empty files of the same names, and each photo's bytes
// are read only when the builder asks for it, one at a time. Small text files
// the builder reads itself (names.csv, title.txt) are copied in. Nothing is
// sent anywhere.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var SHELF = '/shelf', INCOMING = '/incoming';
  // The builder's own limits for the text files it reads (packs/Scan):
  // anything bigger is refused there by its size, so only that much is copied.
  var TEXT_MAX = 4 << 20;
  // A shared pack's zip stays the File the player picked: the game reads it
  // a slice at a time (FF.zipFetch), never whole. The game takes none bigger
  // than this (packs/PackArchive), so a bigger file is refused here by its
  // size, before a byte of it is read.
  var ARCHIVE_MAX = 1 << 30;
  var picked = {};  // path in the file system -> the File it stands for
  var batches = 0;

  function M() { return window.Module; }
  // Each answer to the game changes what it shows (the build's progress, a
  // new name): a page at rest draws again.
  function wake() { if (FF.wake) FF.wake(); }

  function cString(s) {
    var m = M(), n = m.lengthBytesUTF8(s) + 1, p = m._malloc(n);
    m.stringToUTF8(s, p, n);
    return p;
  }

  function mkdirs(FS, path) {
    var parts = path.split('/'), at = '';
    for (var i = 1; i < parts.length; i++) {
      at += '/' + parts[i];
      try { FS.mkdir(at); } catch (e) { /* exists */ }
    }
  }

  function isText(rel) { return /(^|\/)(names\.csv|title\.txt)$/i.test(rel); }

  // A relative path that stays inside the folder it is written to.
  function safeRel(rel) {
    var parts = rel.split('/').filter(function (p) { return p !== '' && p !== '.'; });
    if (!parts.length || parts.some(function (p) { return p === '..'; })) return '';
    return parts.join('/');
  }

  // files: [{rel, file}], rel as the folder gives it ("Class 4B/Ada.jpg") or a
  // bare file name. Lays out /incoming/N/FOLDER/... and tells the game. A
  // pick of loose files becomes a folder named "Your people".
  FF.takeFiles = function (files) {
    var FS = M().FS;
    files = files.map(function (f) { return { rel: safeRel(f.rel), file: f.file }; })
      .filter(function (f) { return f.rel; });
    if (!files.length) return;
    // Shared packs picked with photos are read too, after the photos.
    var zips = files.filter(function (f) { return /\.zip$/i.test(f.rel); });
    files = files.filter(function (f) { return !/\.zip$/i.test(f.rel); });
    var archives = Promise.all(zips.map(function (f) { return takeArchive(f.file); }));
    if (!files.length) {
      return archives.then(function (paths) {
        paths = paths.filter(Boolean);
        if (paths.length) FF.drop(paths);
      });
    }
    var tops = {};
    files.forEach(function (f) { tops[f.rel.indexOf('/') > 0 ? f.rel.split('/')[0] : ''] = true; });
    var names = Object.keys(tops);
    var oneFolder = names.length === 1 && names[0] !== '';
    var base = INCOMING + '/' + (++batches);
    var root = oneFolder ? base + '/' + names[0] : base + '/Your people';
    var reads = files.map(function (f) {
      var path = (oneFolder ? base : root) + '/' + f.rel;
      mkdirs(FS, path.slice(0, path.lastIndexOf('/')));
      if (!isText(f.rel)) {
        FS.writeFile(path, new Uint8Array(0));
        picked[path] = f.file;
        return Promise.resolve();
      }
      return f.file.slice(0, TEXT_MAX + 1).arrayBuffer().then(function (b) {
        FS.writeFile(path, new Uint8Array(b));
      });
    });
    return Promise.all(reads).then(function () { return archives; }).then(function (paths) {
      FF.drop([root].concat(paths.filter(Boolean)));
    });
  };

  // The zip as a name in the file system for the game to read, standing for
  // the File (as a picked photo does); its path, or '' when the player was
  // told why not.
  function takeArchive(file) {
    if (file.size > ARCHIVE_MAX) {
      FF.toast('"' + file.name + '" is ' + Math.floor(file.size / 1048576) + ' MB: a shared pack is at most ' +
        (ARCHIVE_MAX / 1048576) + ' MB. Nothing was kept.');
      return Promise.resolve('');
    }
    var dir = INCOMING + '/' + (++batches), path = dir + '/' + file.name.replace(/[\/\\]/g, '_');
    mkdirs(M().FS, dir);
    M().FS.writeFile(path, new Uint8Array(0));
    picked[path] = file;
    return Promise.resolve(path);
  }

  // The picked zip's size, and a slice of its bytes for the game's importer
  // (platform/web/WebPackMaker), copied into the game's memory for it to
  // keep until it asks for the next.
  FF.zipSize = function (path) {
    return picked[path] ? picked[path].size : -1;
  };
  FF.zipFetch = function (token, path, offset, n) {
    var m = M(), file = picked[path];
    function answer(bytes) {
      var p = 0;
      if (bytes && bytes.length) {
        p = m._malloc(bytes.length);
        if (p) m.HEAPU8.set(bytes, p);
      }
      m._ff_zip_fetched(token, p, p ? bytes.length : 0);
      wake();
    }
    if (!file) return answer(null);
    file.slice(offset, offset + n).arrayBuffer().then(function (b) { answer(new Uint8Array(b)); },
      function () { answer(null); });
  };

  // A deflated entry of a shared pack, inflated by the browser's own
  // DecompressionStream and written as it comes: refused the moment it grows
  // past the size it declares, so a zip bomb never fills the memory.
  FF.inflate = function (token, zip, offset, packed, size, out) {
    var m = M(), FS = m.FS, to = null, made = 0, reader;
    function answer(problem) {
      if (to) try { FS.close(to); } catch (e) { /* closed */ }
      to = null;
      m._ff_inflated(token, cString(problem));
      wake();
    }
    if (typeof DecompressionStream === 'undefined')
      return answer('is compressed, and this browser cannot read compressed zips (zip it with zip -0)');
    try {
      // Streamed from the picked File: the entry is never held whole.
      var file = picked[zip];
      if (!file) return answer('cannot be read (the zip is no longer there)');
      to = FS.open(out, 'w');
      reader = file.slice(offset, offset + packed).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    } catch (e) {
      return answer('cannot be read (' + (e && (e.code || e.name)) + ')');
    }
    (function next() {
      reader.read().then(function (r) {
        if (r.done) return answer(made === size ? '' : 'inflates to ' + made + ' bytes, not the ' + size + ' it declares');
        if (made + r.value.length > size) {
          reader.cancel().catch(function () {});
          return answer('inflates to more than the ' + size + ' bytes it declares (a zip bomb, or damaged)');
        }
        FS.write(to, r.value, 0, r.value.length);
        made += r.value.length;
        next();
      }, function () { answer('is damaged (its compressed data cannot be inflated)'); });
    })();
  };

  // Paths to the game, as a drop on the window.
  FF.drop = function (paths) {
    var p = cString(JSON.stringify(paths));
    M()._ff_dropped(p);
    M()._free(p);
    wake();
  };

  // The builder's questions (platform/web/WebPackMaker).
  // A photo is the File picked, or one the game has on its shelf (the
  // photos of a zip, unpacked there to be made into a pack).
  FF.packRead = function (token, path) {
    var m = M(), file = FF.localPicture(path);
    if (!file) return refuse(token, 'the file cannot be read (it is no longer there)');
    file.slice(0, 16).arrayBuffer().then(function (b) {
      var bytes = new Uint8Array(b), p = m._malloc(Math.max(1, bytes.length));
      m.HEAPU8.set(bytes, p);
      m._ff_pack_head(token, p, bytes.length, file.size);
      wake();
    }, function (e) {
      refuse(token, 'the file cannot be read (' + (e && e.name) + ')');
    });
  };

  function refuse(token, why) {
    M()._ff_pack_refused(token, cString(why));
    wake();
  }

  var scratch = null;
  function canvas2d(w, h) {
    if (!scratch) scratch = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
    scratch.width = w;
    scratch.height = h;
    return scratch.getContext('2d', { willReadFrequently: true });
  }

  // Upright, as the photo's orientation tag says; shrunk as the builder
  // allows; a transparent picture laid on white, as the native tool does.
  FF.packDecode = function (token, path) {
    var m = M(), file = FF.localPicture(path);
    if (!file) return refuse(token, 'the file cannot be read (it is no longer there)');
    createImageBitmap(file, { imageOrientation: 'from-image' }).then(function (bitmap) {
      var w = bitmap.width, h = bitmap.height, d = m._ff_pack_reduction(w, h);
      var cw = Math.ceil(w / d), ch = Math.ceil(h / d);
      var g = canvas2d(cw, ch);
      g.fillStyle = '#fff';
      g.fillRect(0, 0, cw, ch);
      g.imageSmoothingEnabled = true;
      g.imageSmoothingQuality = 'high';
      g.drawImage(bitmap, 0, 0, cw, ch);
      bitmap.close();
      var rgba = g.getImageData(0, 0, cw, ch).data;
      var p = m._malloc(rgba.length);
      m.HEAPU8.set(rgba, p);
      m._ff_pack_pixels(token, p, cw, ch, w, h);
      wake();
    }, function () {
      refuse(token, 'the picture is damaged (this browser cannot decode it)');
    });
  };

  // ---- the picker and drops ----

  function input(what) {
    var i = document.createElement('input');
    i.type = 'file';
    i.multiple = what !== 'camera';
    if (what === 'folder') i.webkitdirectory = true;
    else if (what === 'camera') {
      i.accept = 'image/*';
      i.setAttribute('capture', 'environment');
    } else i.accept = 'image/jpeg,image/png,.jpg,.jpeg,.png,.csv,.txt,.zip';
    i.hidden = true;
    i.addEventListener('change', function () {
      var list = Array.prototype.map.call(i.files, function (f) {
        return { rel: f.webkitRelativePath || f.name, file: f };
      });
      i.remove();
      if (what === 'camera') return took(list);
      closeSheet();
      FF.takeFiles(list);
    });
    document.body.appendChild(i);
    return i;
  }

  // Photos taken with the camera come one at a time: they are gathered
  // until the player makes the pack of them.
  var taken = [];
  function took(list) {
    list.forEach(function (f) {
      var n = String(taken.length + 1);
      taken.push({ rel: 'Photo ' + '000'.slice(n.length - 1) + n + '.jpg', file: f.file });
    });
    var line = sheet && sheet.querySelector('[data-taken]');
    if (line) line.textContent = taken.length + (taken.length === 1 ? ' photo taken' : ' photos taken');
    var make = sheet && sheet.querySelector('[data-pick=make]');
    if (make) make.hidden = taken.length === 0;
  }

  var sheet = null;
  function closeSheet() {
    if (sheet) sheet.remove();
    sheet = null;
  }

  // A chooser over the game: photos or a folder. The buttons are the page's
  // own, so the tap that opens the picker is one the browser trusts.
  FF.pickPhotos = function () {
    closeSheet();
    sheet = document.createElement('div');
    sheet.id = 'picker';
    sheet.className = 'screen sheet';
    sheet.setAttribute('role', 'dialog');
    sheet.setAttribute('aria-label', 'Choose photos');
    taken = [];
    sheet.innerHTML = '<p>Photos of your people. A photo named after its person keeps that name; ' +
      'you name the others, one face at a time.</p>' +
      '<button type="button" data-pick="files">Choose photos</button>' +
      '<button type="button" data-pick="folder">Choose a folder</button>' +
      '<button type="button" data-pick="camera">Take a photo</button>' +
      '<p data-taken></p>' +
      '<button type="button" data-pick="make" hidden>Make the pack</button>' +
      '<button type="button" data-pick="cancel" class="quiet">Cancel</button>';
    sheet.addEventListener('click', function (e) {
      var what = e.target && e.target.getAttribute('data-pick');
      if (what === 'cancel') closeSheet();
      else if (what === 'make') {
        var list = taken;
        taken = [];
        closeSheet();
        FF.takeFiles(list);
      } else if (what) input(what).click();
    });
    document.body.appendChild(sheet);
    return true;
  };

  // A dropped folder is walked entry by entry (the File API gives no paths).
  function walk(entry, prefix, out) {
    if (entry.isFile) {
      return new Promise(function (ok) {
        entry.file(function (f) { out.push({ rel: prefix + entry.name, file: f }); ok(); }, function () { ok(); });
      });
    }
    if (!entry.isDirectory) return Promise.resolve();
    var reader = entry.createReader(), all = [];
    return new Promise(function (ok) {
      (function more() {
        reader.readEntries(function (batch) {
          if (!batch.length) return ok(Promise.all(all.map(function (e) { return walk(e, prefix + entry.name + '/', out); })));
          all = all.concat(Array.prototype.slice.call(batch));
          more();
        }, function () { ok(); });
      })();
    });
  }

  FF.startDrops = function () {
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      var items = e.dataTransfer && e.dataTransfer.items, out = [];
      var entries = items ? Array.prototype.map.call(items, function (it) {
        return it.webkitGetAsEntry ? it.webkitGetAsEntry() : null;
      }).filter(Boolean) : [];
      if (entries.length) {
        Promise.all(entries.map(function (en) { return walk(en, '', out); })).then(function () { FF.takeFiles(out); });
      } else if (e.dataTransfer && e.dataTransfer.files) {
        FF.takeFiles(Array.prototype.map.call(e.dataTransfer.files, function (f) { return { rel: f.name, file: f }; }));
      }
    });
  };

  // ---- the shelf, kept in IndexedDB ----

  FF.shelfProblem = '';
  // Before main(): the kept packs are in place before the menu lists them.
  FF.mountShelf = function (m) {
    var FS = m.FS, IDBFS = FS.filesystems && FS.filesystems.IDBFS;
    mkdirs(FS, SHELF);
    mkdirs(FS, INCOMING);
    if (!IDBFS || typeof indexedDB === 'undefined') {
      FF.shelfProblem = 'storage was refused';
      return;
    }
    try {
      FS.mount(IDBFS, {}, SHELF);
    } catch (e) {
      FF.shelfProblem = 'storage was refused';
      return;
    }
    m.addRunDependency('shelf');
    FS.syncfs(true, function (err) {
      if (err) {
        FF.log('the kept packs cannot be read: ' + (err && (err.name || err.message || err)));
        FF.shelfProblem = 'storage was refused';
      }
      m.removeRunDependency('shelf');
    });
  };

  function words(err) {
    var name = err && (err.name || (err.target && err.target.error && err.target.error.name)) || String(err);
    if (/Quota/i.test(name)) return 'storage is full';
    return 'storage was refused';
  }

  // IDBFS learns of a failed write only through an error event, but a full
  // storage aborts the whole transaction instead: its abort is watched here,
  // or a sync that ran out of room would never answer.
  var aborted = null;
  function watchAborts(IDBFS) {
    var db = IDBFS.dbs && IDBFS.dbs[SHELF];
    if (!db || db.ffWatched) return;
    var open = db.transaction.bind(db);
    db.transaction = function (stores, mode) {
      var t = open(stores, mode);
      t.addEventListener('abort', function () { if (aborted) aborted(t.error || { name: 'AbortError' }); });
      return t;
    };
    db.ffWatched = true;
  }

  // One sync at a time: the calls that come during one are answered by the
  // next, which writes whatever changed meanwhile.
  var syncing = false, waiting = [], persistAsked = false;
  // Writes the shelf as it now is to IndexedDB, in one transaction: a full
  // or refused storage keeps what it had before, never half a pack.
  FF.keepFiles = function (token) {
    waiting.push(token);
    if (!syncing) sync();
  };

  function sync() {
    var m = M(), tokens = waiting, answered = false;
    waiting = [];
    syncing = true;
    function finish(problem) {
      if (answered) return;
      answered = true;
      aborted = null;
      syncing = false;
      tokens.forEach(function (t) {
        var p = cString(problem);
        m._ff_kept(t, p);
        m._free(p);
      });
      if (!problem && !persistAsked && navigator.storage && navigator.storage.persist) {
        persistAsked = true;
        navigator.storage.persist().catch(function () {});
      }
      wake();
      if (waiting.length) sync();
    }
    if (FF.shelfProblem) return finish(FF.shelfProblem);
    var IDBFS = m.FS.filesystems.IDBFS;
    watchAborts(IDBFS);
    aborted = function (err) {
      FF.log('the packs cannot be kept: ' + err.name);
      finish(words(err));
    };
    // The sync lists the shelf's files first and reads them later: a file
    // the game removed between the two (a build's temporary folder) fails
    // it with the file system's error, and the sync is made again afresh.
    (function attempt(left) {
      m.FS.syncfs(false, function (err) {
        if (err && err.errno !== undefined && left > 0 && !answered) return attempt(left - 1);
        if (err) FF.log('the packs cannot be kept: ' + (err.name || err.message || err) + (err.errno !== undefined ? ' (errno ' + err.errno + ')' : ''));
        finish(err ? words(err) : '');
      });
    })(8);
  }

  // Pictures the page holds itself: a kept pack's, read from the shelf afresh
  // each time a scene asks for one, and a photo just picked (shown while its
  // face is named and framed), as the File it is. Each a Blob that is the
  // caller's alone: no shared address that one drawing could revoke under
  // another. Null for any other path, or a file that is not there.
  FF.localPicture = function (path) {
    if (picked[path]) return picked[path];
    // Photos of two choices gathered into one folder are links to those
    // picked.
    try {
      var real = M().FS.lookupPath(path, { follow: true }).path;
      if (picked[real]) return picked[real];
    } catch (e) { /* not there */ }
    if (path.indexOf(SHELF + '/') !== 0) return null;
    try {
      var bytes = M().FS.readFile(path);
      return new Blob([bytes], { type: bytes[0] === 0x89 ? 'image/png' : 'image/jpeg' });
    } catch (e) {
      return null;
    }
  };

  // ---- a pack handed to the player ----

  // The Web Share sheet with the file where the browser takes files (phones),
  // else a download. The bytes leave the game's file system at once.
  FF.offerFile = function (path, name) {
    var FS = M().FS, bytes;
    try {
      bytes = FS.readFile(path);
      FS.unlink(path);
    } catch (e) {
      return false;
    }
    var file = new File([bytes], name, { type: 'application/zip' });
    var download = function () {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(file);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
    };
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: name }).catch(function (e) {
        // Closed by the player: nothing left the phone, and the line saying
        // it was shared must not stand alone.
        if (e && e.name === 'AbortError') FF.toast('Not shared: the share sheet was closed. The pack is still here.');
        else download();
      });
    } else {
      download();
    }
    return true;
  };

  // ---- a line of text over the canvas ----

  // Letters as a reader counts them (grapheme clusters: "é" typed as e and
  // a combining accent is one), where the browser can tell them.
  var letters = typeof Intl !== 'undefined' && Intl.Segmenter ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;

  // The first `most` letters of `text`; all of it where letters cannot be
  // told apart (the game checks what it keeps in any case) or no limit is set.
  FF.firstLetters = function (text, most) {
    if (!letters || !(most > 0)) return text;
    var out = '', n = 0;
    var parts = Array.from(letters.segment(text));
    for (var i = 0; i < parts.length && n < most; i++, n++) out += parts[i].segment;
    return out;
  };

  // How many letters `text` has; -1 where letters cannot be told apart.
  FF.letterCount = function (text) {
    return letters ? Array.from(letters.segment(text)).length : -1;
  };

  // Near the limit the sheet counts the letters under the field; at it, it
  // says the limit, and a letter typed past it is said to be refused, with
  // the field's edge turning red for a moment, rather than dropped unseen.
  var NEAR = 10;
  function countLine(note, field, most, refused) {
    var n = FF.letterCount(field.value);
    if (!(most > 0) || n < 0 || (n < most - NEAR && !refused)) {
      note.hidden = true;
      note.textContent = '';
      return;
    }
    note.hidden = false;
    note.textContent = refused ? most + ' letters at most: that letter was not taken'
      : n >= most ? n + ' of ' + most + ' letters: ' + most + ' letters at most'
        : n + ' of ' + most + ' letters';
    note.style.color = refused ? '#ffb4a8' : '#f4f1ea';
  }

  // One sheet for a line of text, the one every question of the game uses:
  // the field, a quiet button that declines and OK. A new one answers the
  // one still open as declined. `o`: id and cls of the form; prompt; label
  // (the prompt over the field, else inside it); initial text; most (the
  // most letters the game keeps, 0 for any: never cut inside a letter);
  // decline and act (the quiet button's words and its data-act); dock
  // (kept just above the phone's keyboard).
  function askLine(token, o) {
    var m = M();
    var open = document.getElementById(o.id);
    if (open && open.ffCancel) open.ffCancel();
    var box = document.createElement('form');
    box.id = o.id;
    box.className = o.cls;
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-label', o.prompt);
    box.innerHTML = (o.label ? '<label></label>' : '') +
      '<input type="text" autocomplete="off" autocapitalize="words" spellcheck="false" enterkeyhint="done">' +
      '<p data-count hidden aria-live="polite"></p>' +
      '<div class="row"><button type="button" data-act="' + o.act + '" class="quiet"></button>' +
      '<button type="submit">OK</button></div>';
    var field = box.querySelector('input');
    if (o.label) box.querySelector('label').textContent = o.prompt;
    else field.placeholder = o.prompt;
    field.setAttribute('aria-label', o.prompt);
    box.querySelector('[data-act=' + o.act + ']').textContent = o.decline;
    field.value = FF.firstLetters(o.initial || '', o.most);
    // Past the limit, what was typed last goes: counted in letters, not in
    // the UTF-16 units a maxlength counts, and never while a word is still
    // being composed by the keyboard.
    var note = box.querySelector('[data-count]');
    note.style.cssText = 'margin: 0; font-size: 18px; line-height: 1.3; text-align: center;';
    var flash = 0;
    function limit() {
      var kept = FF.firstLetters(field.value, o.most);
      var refused = kept !== field.value;
      if (refused) {
        var at = Math.min(field.selectionStart === null ? kept.length : field.selectionStart, kept.length);
        field.value = kept;
        field.setSelectionRange(at, at);
        field.style.outline = '3px solid #ff6b57';
        clearTimeout(flash);
        flash = setTimeout(function () { field.style.outline = ''; }, 900);
      }
      countLine(note, field, o.most, refused);
    }
    field.addEventListener('input', function (e) { if (!e.isComposing) limit(); });
    field.addEventListener('compositionend', limit);
    countLine(note, field, o.most, false);
    var done = false;
    var vv = o.dock ? window.visualViewport : null;
    function dock() {
      box.style.bottom = Math.max(0, window.innerHeight - vv.offsetTop - vv.height) + 'px';
    }
    function finish(ok) {
      if (done) return;
      done = true;
      if (vv) {
        vv.removeEventListener('resize', dock);
        vv.removeEventListener('scroll', dock);
      }
      box.remove();
      var p = cString(field.value);
      m._ff_text(token, ok ? 1 : 0, p);
      m._free(p);
      wake();
    }
    box.ffCancel = function () { finish(false); };
    box.addEventListener('submit', function (e) { e.preventDefault(); finish(true); });
    box.querySelector('[data-act=' + o.act + ']').addEventListener('click', function () { finish(false); });
    field.addEventListener('keydown', function (e) {
      // Escape leaves the field, not the screen behind it.
      e.stopPropagation();
      if (e.key === 'Escape') { e.preventDefault(); finish(false); }
    });
    if (vv) {
      vv.addEventListener('resize', dock);
      vv.addEventListener('scroll', dock);
    }
    document.body.appendChild(box);
    if (vv) dock();
    field.focus();
    if (o.initial) field.select();
  }

  // A typed answer under the game's upper half, which stays in view: the
  // face to name above, the field and "I don't know" below it. The phone's
  // keyboard comes up with the field.
  FF.askAnswer = function (token, prompt, most) {
    askLine(token, { id: 'askanswer', cls: 'sheet answer', prompt: prompt, label: false, initial: '', most: most,
      decline: 'I don\'t know', act: 'dunno', dock: false });
  };

  // A line to type (a name, a title) with the game in sight above it.
  FF.askText = function (token, prompt, initial, most) {
    askLine(token, { id: 'asktext', cls: 'screen sheet', prompt: prompt, label: true, initial: initial, most: most,
      decline: 'Cancel', act: 'cancel', dock: true });
  };
})();
