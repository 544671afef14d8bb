// The core's audio players on Web Audio. Each player has its own gain; a
// muted player keeps its source running at gain 0. Clips are fetched and
// decoded once, when a player first needs them; a looping clip (the music,
// the largest file of the start) only once the main menu shows, since
// nothing is heard before the first touch anyway. Browsers keep sound from
// playing until the first touch or key, and making the page's audio context
// opens the sound device, which holds up the page for tens of milliseconds:
// so the context is made at that first touch or key, and the clips are
// decoded before it by a context that plays nothing. Until it is made, the
// clock of the sound stands still, as a suspended context's does.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var ctx = null, failed = false, quiet = null;
  var buffers = new Map(); // url -> Promise of AudioBuffer (null when it cannot decode)
  var players = [];

  function now() { return ctx ? ctx.currentTime : 0; }

  function context() {
    if (ctx || failed) return ctx;
    try {
      var A = window.AudioContext || window.webkitAudioContext;
      ctx = new A();
    } catch (e) {
      failed = true;
      FF.log('no audio in this browser: playing silently');
      return null;
    }
    for (var i = 0; i < players.length; i++) if (players[i]) connect(players[i]);
    return ctx;
  }

  // What decodes the clips: a context that plays nothing, made at once, or
  // the page's own where there is none such.
  function decoder() {
    if (quiet) return quiet;
    try {
      var O = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (O) quiet = new O(1, 1, 44100);
    } catch (e) { /* the page's own context decodes */ }
    return quiet || context();
  }

  FF.resumeAudio = function () {
    var c = context();
    if (c && c.state === 'suspended') c.resume().catch(function () {});
  };

  function buffer(url, later) {
    var p = buffers.get(url);
    if (p) return p;
    var asked = later ? new Promise(function (go) { FF.afterMenu(go); }) : Promise.resolve();
    p = asked.then(function () { return fetch(url); }).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      var d = decoder();
      if (!d) throw new Error('no audio');
      return new Promise(function (ok, fail) { d.decodeAudioData(bytes, ok, fail); });
    }).catch(function () {
      FF.log('sound ' + url + ' cannot be played');
      return null;
    });
    buffers.set(url, p);
    return p;
  }

  function level(p) { return p.muted ? 0 : p.volume; }

  function stop(p) {
    if (!p.source) return;
    try { p.source.stop(); } catch (e) { /* already ended */ }
    p.source.disconnect();
    p.source = null;
  }

  // A player's gain on the page's context, once there is one; a player
  // asked to play before then starts where it would be now.
  function connect(p) {
    p.gain = ctx.createGain();
    p.gain.gain.value = level(p);
    p.gain.connect(ctx.destination);
    if (p.buffer && p.wantedAt >= 0) start(p, (now() - p.wantedAt) * p.pitch);
  }

  function start(p, offset) {
    if (!p.buffer || !p.gain) return;
    p.wantedAt = -1;
    var dur = p.buffer.duration;
    if (p.loop) offset = offset % dur;
    else if (offset >= dur) return;
    var s = ctx.createBufferSource();
    s.buffer = p.buffer;
    s.loop = p.loop;
    s.playbackRate.value = p.pitch;
    s.connect(p.gain);
    s.onended = function () { if (p.source === s) p.source = null; };
    s.start(0, Math.max(0, offset));
    p.source = s;
  }

  FF.audioCreate = function (id, clip, volume, pitch, loop, muted) {
    if (failed) return;
    var p = { volume: volume, pitch: pitch, loop: loop, muted: muted, gain: null, source: null,
              buffer: null, wantedAt: -1 };
    players[id] = p;
    if (ctx) connect(p);
    buffer(FF.urlOf(clip), loop).then(function (b) {
      if (players[id] !== p || !b) return;
      p.buffer = b;
      // Asked to play before the clip arrived: start where it would be now.
      if (p.wantedAt >= 0) start(p, (now() - p.wantedAt) * p.pitch);
    });
  };

  FF.audioPlay = function (id) {
    var p = players[id];
    if (!p) return;
    stop(p);
    if (p.buffer && p.gain) start(p, 0);
    else p.wantedAt = now();
  };

  FF.audioStop = function (id) {
    var p = players[id];
    if (!p) return;
    p.wantedAt = -1;
    stop(p);
  };

  FF.audioMute = function (id, muted) {
    var p = players[id];
    if (!p) return;
    p.muted = muted;
    if (p.gain) p.gain.gain.value = level(p);
  };

  FF.audioClear = function () {
    for (var i = 0; i < players.length; i++) {
      var p = players[i];
      if (!p) continue;
      stop(p);
      if (p.gain) p.gain.disconnect();
    }
    players = [];
  };

  // For the test hook: what each player is doing.
  FF.audioState = function () {
    return {
      context: ctx ? ctx.state : 'none',
      players: players.map(function (p) {
        return p ? { playing: !!p.source, waiting: p.wantedAt >= 0, gain: p.gain ? p.gain.gain.value : level(p), loop: p.loop } : null;
      })
    };
  };
})();
