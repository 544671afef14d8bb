// Touch, mouse and keys for the game. Only the primary pointer drags; a
// cancelled touch is reported as such (phase 3), never as a release. Two
// fingers pinch: the press of the first is taken back (phase 3) and each move
// is a zoom by the change of their distance about the point between them;
// the wheel and the + and - keys zoom too. The canvas suppresses the
// browser's own scrolling and zoom (touch-action: none in the page).
// Escape and the browser's Back are the back key: a history entry is pushed at
// start, and each Back pops it, reaches the game and pushes it again. A reload
// finds its entry already there and pushes none, so leaving by Back never
// takes more presses than one.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};

  FF.startInput = function (canvas, M) {
    var active = null;
    var fingers = {};   // pointerId: where each finger on the canvas is, in canvas pixels
    var pinch = null;   // while two fingers are down: { a, b, d } their ids and last distance

    function toCanvas(e) {
      var r = canvas.getBoundingClientRect(), size = FF.canvasSize();
      return [(e.clientX - r.left) * size.width / r.width, (e.clientY - r.top) * size.height / r.height];
    }

    function send(phase, e) {
      var p = toCanvas(e);
      M._ff_pointer(phase, p[0], p[1], e.pointerType === 'touch' ? 1 : 0);
    }

    function spread() {
      var p = fingers[pinch.a], q = fingers[pinch.b];
      return Math.sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]));
    }
    // A second finger down: the first one's press is let go of, unjudged.
    function startPinch() {
      var ids = Object.keys(fingers);
      if (pinch || ids.length < 2) return;
      if (active !== null) {
        active = null;
        M._ff_pointer(3, 0, 0, 0);
      }
      pinch = { a: ids[0], b: ids[1], d: 0 };
      pinch.d = spread();
    }
    function movePinch() {
      var d = spread(), p = fingers[pinch.a], q = fingers[pinch.b];
      // Fingers a few pixels apart say nothing of a scale.
      if (pinch.d < 8 || d < 8 || Math.abs(d - pinch.d) < 1) return;
      M._ff_zoom((p[0] + q[0]) / 2, (p[1] + q[1]) / 2, d / pinch.d, 0);
      pinch.d = d;
    }
    function liftFinger(e) {
      if (!(e.pointerId in fingers)) return;
      delete fingers[e.pointerId];
      if (pinch && (String(e.pointerId) === pinch.a || String(e.pointerId) === pinch.b)) pinch = null;
    }

    canvas.addEventListener('pointerdown', function (e) {
      FF.resumeAudio();
      if (e.pointerType === 'touch') {
        fingers[e.pointerId] = toCanvas(e);
        if (Object.keys(fingers).length >= 2) {
          startPinch();
          try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
          e.preventDefault();
          return;
        }
      }
      if (!e.isPrimary || active !== null || pinch) return;
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      active = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
      send(0, e);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId in fingers) fingers[e.pointerId] = toCanvas(e);
      if (pinch) {
        if (String(e.pointerId) === pinch.a || String(e.pointerId) === pinch.b) movePinch();
        return;
      }
      if (e.pointerId === active) send(1, e);
    });
    function release(e) {
      // iOS lets sound start only from the end of a touch.
      FF.resumeAudio();
      liftFinger(e);
      if (e.pointerId !== active) return;
      active = null;
      send(2, e);
    }
    canvas.addEventListener('pointerup', release);
    // A touch taken away is no release: the game sends the name home and
    // judges nothing (phase 3). So are one lost to a hidden page or a turn of
    // the screen.
    function cancel() {
      if (active === null) return;
      active = null;
      M._ff_pointer(3, 0, 0, 0);
    }
    canvas.addEventListener('pointercancel', function (e) {
      liftFinger(e);
      if (e.pointerId === active) cancel();
    });
    // The wheel (or a trackpad's pinch, which the browser sends as a wheel
    // with Ctrl): away from the player is closer, a notch a step.
    canvas.addEventListener('wheel', function (e) {
      var notches = -e.deltaY / (e.deltaMode === 1 ? 3 : e.deltaMode === 2 ? 1 : 100);
      if (!notches) return;
      var p = toCanvas(e);
      M._ff_zoom(p[0], p[1], Math.pow(1.25, Math.max(-4, Math.min(4, notches))), 0);
      e.preventDefault();
    }, { passive: false });
    window.addEventListener('blur', function () {
      fingers = {};
      pinch = null;
      cancel();
    });
    window.addEventListener('orientationchange', cancel);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') cancel();
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

    // Keyboard play: Tab and the arrows move the game's focus (or what the
    // arrows move, such as a face's frame), Enter or Space presses the
    // focused control; + and - zoom.
    var moves = { ArrowLeft: 2, ArrowRight: 3, ArrowUp: 4, ArrowDown: 5 };
    window.addEventListener('keydown', function (e) {
      FF.resumeAudio();
      if (e.key === 'Escape' && !e.repeat) {
        M._ff_back();
        e.preventDefault();
      } else if (FF.quitted) {
        // The goodbye screen's own button takes Tab and Enter.
      } else if (e.key === 'Tab') {
        M._ff_key(e.shiftKey ? 1 : 0);
        e.preventDefault();
      } else if (moves[e.key] !== undefined) {
        M._ff_key(moves[e.key]);
        e.preventDefault();
      } else if ((e.key === 'Enter' || e.key === ' ') && !e.repeat) {
        M._ff_key(6);
        e.preventDefault();
      } else if (e.key === '+' || e.key === '=' || e.key === '-') {
        M._ff_zoom(0, 0, e.key === '-' ? 1 / 1.25 : 1.25, 1);
        e.preventDefault();
      }
    });

    if (!(history.state && history.state.fourfaces)) history.pushState({ fourfaces: 1 }, '');
    window.addEventListener('popstate', function () {
      if (FF.quitted) return;
      M._ff_back();
      history.pushState({ fourfaces: 1 }, '');
    });

    function flush() { M._ff_flush(); }
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);
  };

  // The canvas covers the window inside its safe area (the page's CSS); its
  // buffer is that box at the device's pixel ratio, at most 2, and the
  // engine's camera fits the portrait game in it, taller on a long phone.
  // Every repaint and every frame the browser composites costs in
  // proportion to the buffer's pixels: on a 3x phone a 2x buffer has 2.25
  // times fewer, and still draws text and photos sharper than they are made.
  var MAX_RATIO = 2;
  FF.fitCanvas = function (canvas, M) {
    function fit() {
      var dpr = Math.min(window.devicePixelRatio || 1, MAX_RATIO);
      var box = canvas.getBoundingClientRect();
      var w = box.width || window.innerWidth, h = box.height || window.innerHeight;
      FF.sizeCanvas(Math.max(1, Math.round(w * dpr)), Math.max(1, Math.round(h * dpr)));
      FF.repaint();
      var size = FF.canvasSize();
      M._ff_resize(size.width, size.height);
    }
    window.addEventListener('resize', fit);
    window.addEventListener('orientationchange', fit);
    fit();
  };
})();
