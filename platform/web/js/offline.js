// The page's side of the service worker (sw.js). Registered only once the
// main menu shows, so that filling the offline cache (the whole build,
// pictures included) never weighs on the first load. The worker keeps each
// page on the build it started with; a new build is taken by the next start.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};

  FF.registerOffline = function () {
    var sw = navigator.serviceWorker;
    if (!sw) return;
    if (sw.controller) sw.controller.postMessage('started');
    FF.afterMenu(function () {
      sw.register('sw.js').catch(function (e) { FF.log('offline play unavailable: ' + (e && e.message)); });
    });
  };
})();
