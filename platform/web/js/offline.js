// The page's side of the service worker (sw.js). Registered only once the
// splash has given way to the menu, so that filling the offline cache (the
// whole build, pictures included) never weighs on the first load. The worker
// keeps each page on the build it started with; a new build is taken by the
// next start.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var AFTER_SPLASH_MS = 6000;  // the splash stays 4 s

  FF.registerOffline = function () {
    var sw = navigator.serviceWorker;
    if (!sw) return;
    if (sw.controller) sw.controller.postMessage('started');
    function register() {
      sw.register('sw.js').catch(function (e) { FF.log('offline play unavailable: ' + (e && e.message)); });
    }
    function later() { setTimeout(register, AFTER_SPLASH_MS); }
    if (document.readyState === 'complete') later();
    else window.addEventListener('load', later);
  };
})();
