// The browser's side of the store and of the game's calls out: localStorage
// for the store's text, a new tab for links, the Web Share sheet (or the
// clipboard) for sharing, the page's live region for words said to screen
// readers, and the page's own screens for goodbye and for content that cannot
// load.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var KEY = 'fourfaces.store';
  // Where a damaged store's text goes before anything is saved over it. A
  // real store is a few hundred bytes; the copy is cut so that a huge one
  // cannot fill the quota the saves after it need.
  var DAMAGED = KEY + '.damaged';
  var DAMAGED_MAX = 65536;

  // Private modes and blocked storage throw on access or on the first write.
  FF.storeLoad = function (limit) {
    try {
      var s = window.localStorage;
      s.setItem(KEY + '.probe', '1');
      s.removeItem(KEY + '.probe');
      var text = s.getItem(KEY);
      if (text !== null && text.length > limit) text = text.slice(0, limit);
      return { text: text, denied: false };
    } catch (e) {
      FF.log('storage unavailable: ' + (e && e.name));
      return { text: null, denied: true };
    }
  };

  FF.storeSave = function (text) {
    try {
      window.localStorage.setItem(KEY, text);
      return true;
    } catch (e) {
      FF.log('storage refused the save: ' + (e && e.name));
      return false;
    }
  };

  // Once per damaged store: the copy is made only while the damaged text is
  // still the kept one, and a copy already there is not written again.
  FF.storeKeepDamaged = function () {
    try {
      var s = window.localStorage;
      var text = s.getItem(KEY);
      if (text !== null) {
        text = text.slice(0, DAMAGED_MAX);
        if (s.getItem(DAMAGED) !== text) s.setItem(DAMAGED, text);
      }
      return DAMAGED;
    } catch (e) {
      FF.log('storage refused the copy of the damaged store: ' + (e && e.name));
      return null;
    }
  };

  // What waits for the main menu: work the first load has no use for (the
  // music, which cannot be heard before the first touch anyway, and the
  // offline cache). The game says when its menu is first drawn; each task
  // runs once, then, or at once when the menu has shown already.
  var afterMenu = [];
  FF.menuShownAt = -1;
  FF.afterMenu = function (task) {
    if (FF.menuShownAt >= 0) task();
    else afterMenu.push(task);
  };
  FF.menuShown = function () {
    if (FF.menuShownAt >= 0) return;
    FF.menuShownAt = performance.now();
    var tasks = afterMenu;
    afterMenu = [];
    tasks.forEach(function (t) { t(); });
  };

  FF.log = function (line) {
    if (window.console) console.log(line);
  };

  FF.openUrl = function (url) {
    if (!/^https?:\/\//i.test(url)) {
      FF.log('not opened (not a web address): ' + url);
      return;
    }
    // Not the 'noopener' feature: with it window.open reports every tab as
    // blocked. The new page loses its opener instead.
    var w = window.open(url, '_blank');
    if (w) w.opener = null;
    else FF.toast('Your browser blocked the new tab');
  };

  FF.share = function (subject, text, title) {
    if (navigator.share) {
      navigator.share({ title: subject, text: text }).catch(function () {});
      return;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () {
        FF.toast('Copied to the clipboard: paste it to share');
      }, function () {
        FF.toast(text);
      });
      return;
    }
    FF.toast(text);
  };

  // Words for screen readers. The region is emptied first and filled a
  // moment later, so the same words twice in a row are said twice; words
  // that arrive together are said together.
  var pending = [], sayTimer = 0;
  FF.announce = function (text) {
    var live = document.getElementById('announce');
    if (!live) return;
    if (!pending.length) live.textContent = '';
    pending.push(text);
    clearTimeout(sayTimer);
    sayTimer = setTimeout(function () {
      live.textContent = pending.join('. ');
      pending = [];
    }, 60);
  };

  var toastTimer = 0;
  FF.toast = function (text) {
    var t = document.getElementById('toast');
    if (!t) return;
    t.textContent = text;
    t.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(function () { t.hidden = true; }, 3500);
  };

  function screen(id, message) {
    var s = document.getElementById(id);
    if (!s) return;
    if (message) s.querySelector('.message').textContent = message;
    s.hidden = false;
    document.getElementById('game').hidden = true;
  }

  FF.quit = function () {
    FF.quitted = true;
    screen('goodbye');
    // The game's own history entry goes, so one Back leaves the page.
    if (history.state && history.state.fourfaces) history.back();
    // The store is saved: another tab may play now.
    if (FF.releaseTab) FF.releaseTab();
  };

  FF.fatal = function (message) {
    FF.log(message);
    screen('failure', message);
  };
})();
