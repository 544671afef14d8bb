// window.fourfaces: what a browser test may read of the game, bundled only
// into the browser tests' variant of the page (its wasm alone answers). The game
// reports rectangles in canvas pixels; here they become CSS pixels of the
// page, where touch events land. Nothing here plays: a test still taps and
// drags with real pointer events.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  // The tests' page starts at the main menu, without the splash's 4 s wait,
  // unless asked for the splash with ?splash=1.
  FF.skipSplash = new URLSearchParams(location.search).get('splash') !== '1';

  FF.query = function (what) {
    var M = window.Module;
    var n = M.lengthBytesUTF8(what) + 1, p = M._malloc(n);
    M.stringToUTF8(what, p, n);
    var out = M.UTF8ToString(M._ff_query(p));
    M._free(p);
    return JSON.parse(out);
  };

  function css(rect) {
    if (!rect) return rect;
    var c = document.getElementById('game'), b = c.getBoundingClientRect();
    var k = b.width / FF.canvasSize().width;
    var out = { x: b.left + rect.x * k, y: b.top + rect.y * k, w: rect.w * k, h: rect.h * k };
    for (var key in rect) if (!(key in out)) out[key] = rect[key];
    out.cx = out.x + out.w / 2;
    out.cy = out.y + out.h / 2;
    return out;
  }

  window.fourfaces = {
    ready: function () { return !!FF.started && !FF.quitted; },
    answers: function () {
      return FF.query('answers').map(function (a) {
        return { quarter: a.quarter, name: a.name, photo: css(a.photo), option: css(a.option) };
      });
    },
    state: function () { return FF.query('state'); },
    where: function (name) { return css(FF.query('where:' + name)); },
    controls: function () { return FF.query('controls').map(css); },
    focused: function () { return FF.query('focused'); },
    timing: function () {
      var t = FF.query('timing');
      t.contentMs = FF.contentMs;
      return t;
    },
    audio: function () { return FF.audioState(); },
    quitted: function () { return !!FF.quitted; }
  };
})();
