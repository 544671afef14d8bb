// The pictures of a pack opened with ?pack=, fetched and checked when a
// board first draws them: the page's start fetches the manifest alone, so
// it costs the same for 25 photos as for 12,000. A picture that is not a
// whole PNG or JPEG of a sane size (cut short, not a picture, too big,
// missing) is named once in the log and in a notice, and the game deals it
// no more: a board that shows it is dealt again from pictures that work.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var PACK = '/pack/';
  // The most of each end of the file the game's check reads: a JPEG's
  // frame header lies within its first 256 KB, and a picture's end marker
  // within its last kilobyte.
  var HEAD = 262144, TAIL = 1024;

  function M() { return window.Module; }

  function ofPack(path) { return !!FF.packUrl && path.indexOf(PACK) === 0; }

  // The address of a picture the manifest names, when it lies inside the
  // pack's folder; empty otherwise.
  function inPack(rel) {
    var url = new URL(rel, FF.packUrl);
    return url.href.indexOf(FF.packUrl) === 0 && url.search === '' && url.hash === '' ? url.href : '';
  }

  function cString(m, s) {
    var n = m.lengthBytesUTF8(s) + 1, p = m._malloc(n);
    m.stringToUTF8(s, p, n);
    return p;
  }

  // The game's own verdict on the bytes (platform/formats/MediaCheck), or ''.
  function problem(bytes) {
    var m = M(), head = bytes.subarray(0, HEAD), tail = bytes.subarray(Math.max(0, bytes.length - TAIL));
    var ph = m._malloc(head.length + 1), pt = m._malloc(tail.length + 1);
    m.HEAPU8.set(head, ph);
    m.HEAPU8.set(tail, pt);
    var why = m.UTF8ToString(m._ff_picture_problem(ph, head.length, pt, tail.length, bytes.length));
    m._free(ph);
    m._free(pt);
    return why;
  }

  // A device that is offline is no fault of the picture: it is fetched once
  // the network is back, and the player is told once why photos are missing.
  // A fetch that fails while online (the server is gone) is the picture's.
  var toldOffline = false;
  function fetched(url) {
    return fetch(url).catch(function () {
      if (navigator.onLine !== false) throw 'cannot be fetched (the network failed)';
      if (!toldOffline) FF.toast('Offline: the photos of this pack come back with the network');
      toldOffline = true;
      return new Promise(function (back) { window.addEventListener('online', back, { once: true }); })
        .then(function () { return fetched(url); });
    });
  }

  // For a picture of the pack: a promise of an address the browser can
  // draw from, or of the reason it cannot. Null for any other picture.
  FF.packPicture = function (path) {
    if (!ofPack(path)) return null;
    var url = inPack(path.slice(PACK.length));
    if (!url) return Promise.reject('lies outside the pack');
    return fetched(url).then(function (r) {
      if (!r.ok) throw 'cannot be fetched (HTTP ' + r.status + ')';
      return r.arrayBuffer();
    }).then(function (buffer) {
      var why = problem(new Uint8Array(buffer));
      if (why) throw why;
      return URL.createObjectURL(new Blob([buffer]));
    });
  };

  // A pack picture that cannot be drawn: the game takes it out of the deal;
  // the player is told once, by its file name in the pack.
  FF.pictureUnusable = function (path, why) {
    var m = M();
    if (!ofPack(path) || !m || !m._ff_picture_unusable) return;
    var pp = cString(m, path), pw = cString(m, String(why));
    var first = m._ff_picture_unusable(pp, pw);
    m._free(pp);
    m._free(pw);
    // The notice keeps to the file and the fault; the log has the details.
    if (first) FF.toast('Photo left out: ' + path.slice(PACK.length) + ' ' + String(why).replace(/ \(.*\)$/, ''));
  };
})();
