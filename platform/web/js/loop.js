// The page's frame loop. While anything on screen moves, the game runs one
// frame per animation frame; when a frame says the scene is still (the engine
// tracks that, see WebApp::Frame), the page asks for no animation frame at all
// and sets at most one timer, for the time the engine names. Input (the game's
// entry points call ffjs_wake), the page coming back into view, a resize, a
// picture or a font arriving wake it (FF.wake), and the time slept is
// credited to the game before its next frame, so waits and countdowns end
// when they would have. The frame at the end of a timer runs in the timer's
// own task.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var M = null, asleep = false, since = 0, timer = 0, pending = 0, stopped = false;
  // Sleeps taken and the time spent in them (for the benchmarks).
  FF.sleeps = 0;
  FF.sleptMs = 0;

  function frame() {
    pending = 0;
    if (stopped) return;
    var wait = M._ff_frame();
    if (wait < 0) {
      stopped = true;
      return;
    }
    // A wait shorter than a frame is no rest: the next animation frame is
    // as soon as any timer.
    if (wait < 17) {
      pending = requestAnimationFrame(frame);
      return;
    }
    asleep = true;
    since = performance.now();
    if (wait !== Infinity) timer = setTimeout(due, wait);
  }

  // The time slept is credited to the game.
  function rouse() {
    if (!asleep) return;
    asleep = false;
    clearTimeout(timer);
    timer = 0;
    var slept = performance.now() - since;
    FF.sleeps++;
    FF.sleptMs += slept;
    M._ff_woke(slept);
  }

  // Something may have changed: run a frame soon. Harmless while awake.
  FF.wake = function () {
    if (!M || stopped) return;
    rouse();
    if (!pending) pending = requestAnimationFrame(frame);
  };

  // The time the game named has come (a colour fading takes its next step,
  // a wait ends): its frame runs at once, in this task. Asking for an
  // animation frame first would cost the page about as much again as the
  // frame itself, a rest of the screen woken for nothing. A hidden page
  // waits for an animation frame, which comes once it is shown.
  function due() {
    timer = 0;
    if (!M || stopped) return;
    if (document.hidden || pending) return FF.wake();
    rouse();
    frame();
  }

  FF.asleep = function () { return asleep; };

  FF.startLoop = function (module) {
    M = module;
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') FF.wake();
    });
    window.addEventListener('resize', FF.wake);
    pending = requestAnimationFrame(frame);
  };
})();
