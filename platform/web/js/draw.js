// Paints the core's draw list on the page's canvas with Canvas 2D. The
// records come straight out of the wasm heap (layout in WebJs.h); pictures
// are decoded by the browser from their address the first time they are
// drawn, and a soft placeholder stands in until they arrive.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var STRIDE = 21;
  var CANVAS_W = 720, CANVAS_H = 1280;
  var FONT = 'Quicksand, "Trebuchet MS", sans-serif';

  var canvas = null, ctx = null;
  var images = [];        // id -> {url, img, state: 0 new, 1 loading, 2 ready, 3 failed}
  var tinted = new Map(); // "id|colour" -> canvas with the tint applied
  var layouts = new Map();
  var decoder = new TextDecoder();

  FF.attachCanvas = function (c) {
    canvas = c;
    ctx = c.getContext('2d', { alpha: false });
  };

  function rgba(r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
  }

  function roundRect(x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    if (r <= 0) {
      ctx.rect(x, y, w, h);
      return;
    }
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  FF.image = function (id, path) {
    images[id] = { url: FF.urlOf(path), img: null, state: 0 };
  };

  function picture(id) {
    var e = images[id];
    if (!e) return null;
    if (e.state === 0) {
      e.state = 1;
      var img = new Image();
      img.decoding = 'async';
      img.onload = function () { e.img = img; e.state = 2; };
      img.onerror = function () { e.state = 3; FF.log('picture ' + e.url + ' cannot be drawn'); };
      img.src = e.url;
    }
    return e.state === 2 ? e.img : null;
  }

  // A tinted copy: multiply by the colour, then keep the picture's own alpha.
  function tint(id, img, r, g, b) {
    var key = id + '|' + r + ',' + g + ',' + b;
    var c = tinted.get(key);
    if (c) return c;
    c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    var t = c.getContext('2d');
    t.drawImage(img, 0, 0);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = rgba(r, g, b, 1);
    t.fillRect(0, 0, c.width, c.height);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(img, 0, 0);
    if (tinted.size > 64) tinted.clear();
    tinted.set(key, c);
    return c;
  }

  function font(px, bold) {
    return (bold ? '700 ' : '400 ') + px + 'px ' + FONT;
  }

  function wrap(text, maxW) {
    var words = text.split(' ');
    var lines = [], line = '';
    for (var i = 0; i < words.length; i++) {
      var next = line ? line + ' ' + words[i] : words[i];
      if (line && ctx.measureText(next).width > maxW) {
        lines.push(line);
        line = words[i];
      } else {
        line = next;
      }
    }
    lines.push(line);
    return lines;
  }

  // Wraps to the box's width and shrinks the font, down to 60 %, until the
  // label fits its box.
  function layout(text, size, bold, w, h) {
    var key = text + '\u0000' + size + (bold ? 'b' : 'r') + w + 'x' + h;
    var l = layouts.get(key);
    if (l) return l;
    var smallest = Math.max(4, Math.floor(size * 0.6));
    var px = Math.max(4, Math.round(size)), lines;
    for (;;) {
      ctx.font = font(px, bold);
      lines = text.indexOf(' ') >= 0 && ctx.measureText(text).width > w ? wrap(text, w) : [text];
      var widest = 0;
      for (var i = 0; i < lines.length; i++) widest = Math.max(widest, ctx.measureText(lines[i]).width);
      if ((widest <= w && lines.length * px * 1.15 <= h) || px <= smallest) break;
      px = Math.max(smallest, Math.floor(px * 0.9));
    }
    l = { font: font(px, bold), lines: lines, lineH: px * 1.15 };
    if (layouts.size > 400) layouts.clear();
    layouts.set(key, l);
    return l;
  }
  if (document.fonts) document.fonts.addEventListener('loadingdone', function () { layouts.clear(); });

  function drawText(f, at, bytes, base) {
    var start = base + f[at + 18], len = f[at + 19];
    var text = decoder.decode(bytes.subarray(start, start + len));
    var x = f[at + 1], y = f[at + 2], w = f[at + 3], h = f[at + 4];
    var align = f[at + 14];
    var l = layout(text, f[at + 12], (f[at + 13] & 1) !== 0, w, h);
    ctx.font = l.font;
    ctx.fillStyle = rgba(f[at + 5], f[at + 6], f[at + 7], f[at + 8]);
    ctx.textBaseline = 'middle';
    ctx.textAlign = align < 0 ? 'left' : align > 0 ? 'right' : 'center';
    var tx = align < 0 ? x : align > 0 ? x + w : x + w / 2;
    var ty = y + h / 2 - (l.lines.length - 1) * l.lineH / 2;
    for (var i = 0; i < l.lines.length; i++) ctx.fillText(l.lines[i], tx, ty + i * l.lineH);
  }

  function drawRect(f, at) {
    var x = f[at + 1], y = f[at + 2], w = f[at + 3], h = f[at + 4], a = f[at + 8];
    var radius = f[at + 9], shadow = f[at + 10];
    if (shadow > 0) {
      // A soft shadow drawn as two offset layers: blur filters cost too much
      // on phones without a GPU path for canvas.
      ctx.fillStyle = 'rgba(20,20,40,' + (0.08 * a) + ')';
      roundRect(x - shadow * 0.2, y + shadow * 0.2, w + shadow * 0.4, h + shadow * 0.5, radius + shadow * 0.3);
      ctx.fill();
      roundRect(x, y + shadow * 0.35, w, h, radius);
      ctx.fill();
    }
    ctx.fillStyle = rgba(f[at + 5], f[at + 6], f[at + 7], a);
    if (radius > 0) {
      roundRect(x, y, w, h, radius);
      ctx.fill();
    } else {
      ctx.fillRect(x, y, w, h);
    }
  }

  function drawImage(f, at) {
    var x = f[at + 1], y = f[at + 2], w = f[at + 3], h = f[at + 4];
    var r = f[at + 5], g = f[at + 6], b = f[at + 7], a = f[at + 8];
    var radius = f[at + 9], fill = f[at + 11], id = f[at + 20];
    var img = picture(id);
    if (radius > 0) {
      ctx.save();
      roundRect(x, y, w, h, radius);
      ctx.clip();
    }
    if (!img) {
      ctx.fillStyle = 'rgba(35,35,58,' + (0.08 * a) + ')';
      ctx.fillRect(x, y, w, h);
    } else {
      var src = r > 0.995 && g > 0.995 && b > 0.995 ? img : tint(id, img, r, g, b);
      ctx.globalAlpha = a;
      ctx.drawImage(src, 0, 0, img.naturalWidth * fill, img.naturalHeight, x, y, w, h);
      ctx.globalAlpha = 1;
    }
    if (radius > 0) ctx.restore();
  }

  function drawLine(f, at, pts) {
    var first = f[at + 16], count = f[at + 17];
    if (count < 2) return;
    var r = f[at + 5], g = f[at + 6], b = f[at + 7], a = f[at + 8];
    ctx.lineWidth = f[at + 15];
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    var p = first * 2;
    if ((f[at + 13] & 2) === 0) {
      ctx.strokeStyle = rgba(r, g, b, a);
      ctx.beginPath();
      ctx.moveTo(pts[p], pts[p + 1]);
      for (var i = 1; i < count; i++) ctx.lineTo(pts[p + 2 * i], pts[p + 2 * i + 1]);
      ctx.stroke();
      return;
    }
    // A trail fades to nothing at its first point.
    for (var j = 1; j < count; j++) {
      ctx.strokeStyle = rgba(r, g, b, a * j / (count - 1));
      ctx.beginPath();
      ctx.moveTo(pts[p + 2 * j - 2], pts[p + 2 * j - 1]);
      ctx.lineTo(pts[p + 2 * j], pts[p + 2 * j + 1]);
      ctx.stroke();
    }
  }

  // The core makes the canvas taller on a long phone (720 wide, 1280 and up).
  FF.canvasHeight = function (h) { CANVAS_H = h; };

  // The canvas as the engine's camera sees it: 720 wide, letterboxed.
  FF.view = function () {
    var s = Math.min(canvas.width / CANVAS_W, canvas.height / CANVAS_H);
    return { s: s, x: (canvas.width - CANVAS_W * s) / 2, y: (canvas.height - CANVAS_H * s) / 2, h: CANVAS_H };
  };

  FF.draw = function (heapF32, at, count, pointsAt, heapU8, textPtr, background) {
    if (!ctx) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = '#' + ('00000' + background.toString(16)).slice(-6);
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    var v = FF.view();
    ctx.setTransform(v.s, 0, 0, v.s, v.x, v.y);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, CANVAS_W, CANVAS_H);
    ctx.clip();
    for (var i = 0; i < count; i++) {
      var c = at + i * STRIDE;
      switch (heapF32[c]) {
        case 0: drawRect(heapF32, c); break;
        case 1: drawImage(heapF32, c); break;
        case 2: drawText(heapF32, c, heapU8, textPtr); break;
        case 3: drawLine(heapF32, c, heapF32.subarray(pointsAt)); break;
      }
    }
    ctx.restore();
  };
})();
