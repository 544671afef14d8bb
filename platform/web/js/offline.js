// The page's side of the service worker (sw.js): registered once the game
// runs, so that filling the offline cache never competes with the first load.
// The worker keeps each page on the build it started with; a new build is
// taken by the next start.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};

  FF.registerOffline = function () {
    var sw = navigator.serviceWorker;
    if (!sw) return;
    if (sw.controller) sw.controller.postMessage('started');
    function register() {
      sw.register('sw.js').catch(function (e) { FF.log('offline play unavailable: ' + (e && e.message)); });
    }
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  };
})();
