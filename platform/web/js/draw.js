// Paints the core's draw list on the page's canvas with Canvas 2D. The
// records come straight out of the wasm heap (REC, KIND, FLAG: DrawRecord.h);
// pictures are decoded by the browser from their address the first time they
// are drawn, and a soft placeholder stands in until they arrive.
(function () {
  'use strict';
  var FF = window.FFWeb = window.FFWeb || {};
  var STRIDE = REC.stride;
  var CANVAS_W = 720, CANVAS_H = 1280;
  var FONT = 'Quicksand, "Trebuchet MS", sans-serif';

  var canvas = null, ctx = null;
  var images = [];        // id -> {url, img, state: 0 new, 1 loading, 2 ready, 3 failed}
  var tinted = new Map(); // "id|colour" -> canvas with the tint applied
  var layouts = new Map();
  var decoder = new TextDecoder();
  // The last frame painted, to tell a still screen from a changed one.
  var lastCmds = new Float32Array(0), lastPts = new Float32Array(0), lastText = new Uint8Array(0);
  var lastBackground = -1, stale = true;
  // Frames painted whole, in part, and not at all (for the benchmarks).
  FF.framesPainted = 0;
  FF.framesPartial = 0;
  FF.framesSkipped = 0;

  // The scene's canvas draws through an OffscreenCanvas where the browser
  // has one. Chromium copies the bitmap of every ordinary canvas on the page
  // into the next frame whenever anything on the page changes, even a canvas
  // that was not drawn; an offscreen surface hands over a new frame only
  // when it was drawn. So a small layer that changes (the name in hand, a
  // region that keeps changing) costs a frame of its own size, not of the
  // screen's.
  var surface = null;
  FF.attachCanvas = function (c) {
    canvas = c;
    surface = c;
    if (c.transferControlToOffscreen && window.OffscreenCanvasRenderingContext2D && !FF.noOffscreen) {
      try {
        surface = c.transferControlToOffscreen();
      } catch (e) {
        surface = c;
      }
    }
    ctx = surface.getContext('2d', { alpha: false });
    layer = document.createElement('canvas');
    layer.id = 'lifted';
    layer.setAttribute('aria-hidden', 'true');
    layer.width = layer.height = 1;
    c.parentNode.insertBefore(layer, c.nextSibling);
    lctx = layer.getContext('2d');
    hot = document.createElement('canvas');
    hot.id = 'hot';
    hot.setAttribute('aria-hidden', 'true');
    hot.width = hot.height = 1;
    c.parentNode.insertBefore(hot, layer);
    hctx = hot.getContext('2d', { alpha: false });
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

  // A picture's own size, whether it is an <img> or an ImageBitmap.
  function natW(img) { return img.naturalWidth || img.width; }
  function natH(img) { return img.naturalHeight || img.height; }
  FF.picturesDecoded = 0;

  FF.image = function (id, path) {
    images[id] = { url: FF.urlOf(path), path: path, img: null, state: 0 };
  };

  // Pictures of the player's own packs are read from the page's files, so a
  // page of faces can be leafed through a pack of thousands: only the most
  // recently drawn LOCAL_MAX of them stay decoded, and one let go is read
  // and decoded again when it is drawn again.
  var LOCAL_MAX = 48, useClock = 0, localHeld = [];
  function holdLocal(id) {
    localHeld.push(id);
    if (localHeld.length <= LOCAL_MAX) return;
    var oldest = 0;
    for (var i = 1; i < localHeld.length; i++) if (images[localHeld[i]].used < images[localHeld[oldest]].used) oldest = i;
    var e = images[localHeld[oldest]];
    localHeld.splice(oldest, 1);
    if (e.img && e.img.close) e.img.close();
    e.img = null;
    e.state = 0;
  }

  function picture(id) {
    var e = images[id];
    if (!e) return null;
    e.used = ++useClock;
    if (e.state === 0) {
      e.state = 1;
      var failed = function (why) {
        e.state = 3;
        FF.log('picture ' + e.url + ' cannot be drawn');
        if (FF.pictureUnusable) FF.pictureUnusable(e.path, why);
      };
      // Decoded off the main thread before it is first painted, so no frame
      // stops to decode it (and a picture drawn at a new size each frame,
      // as photos are while they are dealt, is not decoded again each time).
      var ready = function (src) {
        e.img = src;
        e.state = 2;
        arrived.push(id);
        lastLift = null;
        FF.picturesDecoded++;
        FF.wake();
      };
      // A kept pack's picture is read from the shelf each time a scene asks
      // for it, and decoded from those bytes: no address to go stale.
      var kept = FF.localPicture ? FF.localPicture(e.path) : null;
      if (kept && window.createImageBitmap) {
        // A photo just picked is a camera's: shown in a box of a few hundred
        // pixels, so it is held at that size, not at its own.
        var shown = kept instanceof File ? createImageBitmap(kept, { imageOrientation: 'from-image', resizeWidth: 640,
          resizeQuality: 'medium' }) : createImageBitmap(kept);
        shown.then(function (bitmap) {
          ready(bitmap);
          holdLocal(id);
        }, function () { failed('cannot be decoded'); });
        return null;
      }
      var img = new Image();
      img.decoding = 'async';
      img.onload = function () {
        if (img.src.indexOf('blob:') === 0) URL.revokeObjectURL(img.src);
        if (window.createImageBitmap) createImageBitmap(img).then(ready, function () { ready(img); });
        else ready(img);
      };
      img.onerror = function () { failed('cannot be decoded'); };
      if (kept) {
        img.src = URL.createObjectURL(kept);
        return null;
      }
      // A pack's pictures are checked as they arrive (packpictures.js).
      var checked = FF.packPicture ? FF.packPicture(e.path) : null;
      if (checked) checked.then(function (src) { img.src = src; }, failed);
      else img.src = e.url;
    }
    return e.state === 2 ? e.img : null;
  }

  // A tinted copy: multiply by the colour, then keep the picture's own alpha.
  function tint(id, img, r, g, b) {
    var key = id + '|' + r + ',' + g + ',' + b;
    var c = tinted.get(key);
    if (c) return c;
    c = document.createElement('canvas');
    c.width = natW(img);
    c.height = natH(img);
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

  // Breaks between words, and after the hyphen of a double name
  // ("Papadopoulou-Wetherspoon"), which keeps its hyphen on the first line.
  function wrap(text, maxW) {
    var pieces = [], words = text.split(' ');
    for (var i = 0; i < words.length; i++) {
      var parts = words[i].split(/(?<=\p{L}-)(?=\p{L})/u);
      for (var j = 0; j < parts.length; j++) pieces.push({ text: parts[j], glue: j > 0 ? '' : ' ' });
    }
    var lines = [], line = '';
    for (var k = 0; k < pieces.length; k++) {
      var next = line ? line + pieces[k].glue + pieces[k].text : pieces[k].text;
      if (line && ctx.measureText(next).width > maxW) {
        lines.push(line);
        line = pieces[k].text;
      } else {
        line = next;
      }
    }
    lines.push(line);
    return lines;
  }

  // Wraps to the box's width and shrinks the font until the label fits its
  // box. A box of a few lines at the label's own size (a name button's two)
  // shrinks as far as it must, so a long name is shown whole, never cut, and
  // takes a line more wherever the smaller size leaves room for one: a name
  // of 40 letters reads in three lines rather than two of half the size. A
  // bigger text box stops at 60 %.
  function layout(text, size, bold, w, h) {
    var key = text + '\u0000' + size + (bold ? 'b' : 'r') + w + 'x' + h;
    var l = layouts.get(key);
    if (l) return l;
    var px = Math.max(4, Math.round(size)), lines, widest;
    var most = Math.max(1, Math.floor(h / (px * 1.15)));
    var smallest = most <= 2 ? 4 : Math.max(4, Math.floor(size * 0.6));
    for (;;) {
      ctx.font = font(px, bold);
      lines = /[ -]/.test(text) && ctx.measureText(text).width > w ? wrap(text, w) : [text];
      widest = 0;
      for (var i = 0; i < lines.length; i++) widest = Math.max(widest, ctx.measureText(lines[i]).width);
      if ((widest <= w && lines.length * px * 1.15 <= h) || px <= smallest) break;
      px = Math.max(smallest, px - 1);  // the largest size that fits
    }
    l = { font: font(px, bold), lines: lines, lineH: px * 1.15, px: px, widest: widest, w: w, h: h };
    if (layouts.size > 400) layouts.clear();
    layouts.set(key, l);
    return l;
  }
  // How a label of this text was last laid out: its lines and size, and the
  // box it had to fit (for checks of what a player sees).
  FF.layoutOf = function (text) {
    var found = null;
    layouts.forEach(function (l, k) { if (k.slice(0, text.length + 1) === text + '\u0000') found = l; });
    return found && { lines: found.lines.slice(), px: found.px, widest: found.widest, w: found.w, h: found.h };
  };
  if (document.fonts) document.fonts.addEventListener('loadingdone', function () { layouts.clear(); stale = true; FF.wake(); });

  function drawText(f, at, bytes, base) {
    var start = base + f[at + REC.textAt], len = f[at + REC.textLen];
    var text = decoder.decode(bytes.subarray(start, start + len));
    var x = f[at + REC.x], y = f[at + REC.y], w = f[at + REC.w], h = f[at + REC.h];
    var align = f[at + REC.align];
    var l = layout(text, f[at + REC.size], (f[at + REC.flags] & FLAG.bold) !== 0, w, h);
    ctx.font = l.font;
    ctx.fillStyle = rgba(f[at + REC.r], f[at + REC.g], f[at + REC.b], f[at + REC.a]);
    ctx.textBaseline = 'middle';
    ctx.textAlign = align < 0 ? 'left' : align > 0 ? 'right' : 'center';
    var tx = align < 0 ? x : align > 0 ? x + w : x + w / 2;
    var ty = y + h / 2 - (l.lines.length - 1) * l.lineH / 2;
    for (var i = 0; i < l.lines.length; i++) ctx.fillText(l.lines[i], tx, ty + i * l.lineH);
  }

  function drawRect(f, at) {
    var x = f[at + REC.x], y = f[at + REC.y], w = f[at + REC.w], h = f[at + REC.h], a = f[at + REC.a];
    var radius = f[at + REC.radius], shadow = f[at + REC.shadow];
    if (shadow > 0) {
      // A soft shadow drawn as two offset layers: blur filters cost too much
      // on phones without a GPU path for canvas.
      ctx.fillStyle = 'rgba(20,20,40,' + (0.08 * a) + ')';
      roundRect(x - shadow * 0.2, y + shadow * 0.2, w + shadow * 0.4, h + shadow * 0.5, radius + shadow * 0.3);
      ctx.fill();
      roundRect(x, y + shadow * 0.35, w, h, radius);
      ctx.fill();
    }
    ctx.fillStyle = rgba(f[at + REC.r], f[at + REC.g], f[at + REC.b], a);
    if (radius > 0) {
      roundRect(x, y, w, h, radius);
      ctx.fill();
    } else {
      ctx.fillRect(x, y, w, h);
    }
  }

  // Pictures as they are drawn: scaled to their box in device pixels, tinted
  // and cut to their corners, so a repaint copies them pixel for pixel
  // instead of filtering and clipping a large photo again (the biggest cost
  // of a whole repaint on a slow phone). A size is kept only once asked for
  // twice in a row, so a picture that grows or shrinks frame by frame is
  // drawn directly instead of filling the cache.
  var SIZED_MAX = 12;
  var sized = new Map(), wanted = new Map();

  function sizedPicture(id, img, r, g, b, fill, radius, dw, dh, scale) {
    var key = id + '|' + r + ',' + g + ',' + b + '|' + fill + '|' + radius + '|' + dw + 'x' + dh;
    var c = sized.get(key);
    if (c) return c;
    if (!wanted.has(key)) {
      if (wanted.size > 64) wanted.clear();
      wanted.set(key, 1);
      return null;
    }
    wanted.delete(key);
    c = document.createElement('canvas');
    c.width = dw;
    c.height = dh;
    var main = ctx;
    ctx = c.getContext('2d');
    if (radius > 0) {
      roundRect(0, 0, dw, dh, radius * scale);
      ctx.clip();
    }
    var src = r > 0.995 && g > 0.995 && b > 0.995 ? img : tint(id, img, r, g, b);
    ctx.drawImage(src, 0, 0, natW(img) * fill, natH(img), 0, 0, dw, dh);
    ctx = main;
    if (sized.size >= SIZED_MAX) sized.delete(sized.keys().next().value);
    sized.set(key, c);
    return c;
  }

  function drawImage(f, at) {
    var x = f[at + REC.x], y = f[at + REC.y], w = f[at + REC.w], h = f[at + REC.h];
    var r = f[at + REC.r], g = f[at + REC.g], b = f[at + REC.b], a = f[at + REC.a];
    var radius = f[at + REC.radius], fill = f[at + REC.fill], id = f[at + REC.picture];
    var img = picture(id);
    // The transform is a plain scale and offset (FF.view's).
    var m = ctx.getTransform(), dw = Math.round(w * m.a), dh = Math.round(h * m.d);
    if (!img) {
      if (radius > 0) {
        ctx.save();
        roundRect(x, y, w, h, radius);
        ctx.clip();
      }
      ctx.fillStyle = 'rgba(35,35,58,' + (0.08 * a) + ')';
      ctx.fillRect(x, y, w, h);
      if (radius > 0) ctx.restore();
      return;
    }
    if (dw <= 0 || dh <= 0) return;
    // On whole device pixels, cached or not, so that a picture does not
    // shift by a fraction of a pixel once its sized copy is kept.
    var dx = Math.round(m.e + x * m.a), dy = Math.round(m.f + y * m.d);
    var ready = sizedPicture(id, img, r, g, b, fill, radius, dw, dh, m.a);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = a;
    if (ready) {
      ctx.drawImage(ready, dx, dy);
    } else {
      if (radius > 0) {
        roundRect(dx, dy, dw, dh, radius * m.a);
        ctx.clip();
      }
      var src = r > 0.995 && g > 0.995 && b > 0.995 ? img : tint(id, img, r, g, b);
      ctx.drawImage(src, 0, 0, natW(img) * fill, natH(img), dx, dy, dw, dh);
    }
    ctx.restore();
  }

  function drawLine(f, at, pts) {
    var first = f[at + REC.first], count = f[at + REC.count];
    if (count < 2) return;
    var r = f[at + REC.r], g = f[at + REC.g], b = f[at + REC.b], a = f[at + REC.a];
    ctx.lineWidth = f[at + REC.width];
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    var p = first * 2;
    if ((f[at + REC.flags] & FLAG.fade) === 0) {
      ctx.strokeStyle = rgba(r, g, b, a);
      ctx.beginPath();
      ctx.moveTo(pts[p], pts[p + 1]);
      for (var i = 1; i < count; i++) ctx.lineTo(pts[p + 2 * i], pts[p + 2 * i + 1]);
      ctx.stroke();
      return;
    }
    // A trail fades to nothing at its first point, in at most BANDS steps of
    // alpha: a stroke per segment costs a slow phone more than the steps show.
    var BANDS = 12, per = Math.max(1, Math.ceil((count - 1) / BANDS));
    for (var j = 1; j < count; j += per) {
      var end = Math.min(count - 1, j + per - 1);
      ctx.strokeStyle = rgba(r, g, b, a * ((j + end) / 2) / (count - 1));
      ctx.beginPath();
      ctx.moveTo(pts[p + 2 * j - 2], pts[p + 2 * j - 1]);
      for (var q = j; q <= end; q++) ctx.lineTo(pts[p + 2 * q], pts[p + 2 * q + 1]);
      ctx.stroke();
    }
  }

  // The core makes the canvas taller on a long phone (720 wide, 1280 and up).
  FF.canvasHeight = function (h) {
    if (h !== CANVAS_H) stale = true;
    CANVAS_H = h;
  };
  // The canvas's buffer, in device pixels: set through here, since a canvas
  // handed to an offscreen surface takes no new size itself.
  FF.sizeCanvas = function (w, h) {
    surface.width = w;
    surface.height = h;
  };
  FF.canvasSize = function () {
    return { width: surface.width, height: surface.height };
  };
  // What the scene's canvas holds: a box of it as ImageData, one pixel as
  // [r, g, b, a] (an offscreen surface cannot be read through the element).
  FF.pixels = function (x, y, w, h) {
    return ctx.getImageData(x, y, w, h);
  };
  FF.pixel = function (x, y) {
    return Array.from(FF.pixels(Math.round(x), Math.round(y), 1, 1).data);
  };
  // The canvas was resized, and so emptied.
  FF.repaint = function () {
    stale = true;
    canvasBox = null;
    lastLift = null;
    FF.wake();
  };

  // The area a record may paint, in canvas units: its box, with room for
  // shadows, round line caps and a label that could not shrink to fit.
  function extent(f, c, pts) {
    var kind = f[c + REC.kind];
    if (kind === KIND.polyline) {
      var first = f[c + REC.first] * 2, n = f[c + REC.count], half = f[c + REC.width] / 2 + 2;
      var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
      for (var i = 0; i < n; i++) {
        var px = pts[first + 2 * i], py = pts[first + 2 * i + 1];
        if (px < x0) x0 = px;
        if (px > x1) x1 = px;
        if (py < y0) y0 = py;
        if (py > y1) y1 = py;
      }
      return n ? [x0 - half, y0 - half, x1 + half, y1 + half] : null;
    }
    var x = f[c + REC.x], y = f[c + REC.y], w = f[c + REC.w], h = f[c + REC.h];
    var pad = kind === KIND.rect ? 2 + f[c + REC.shadow] * 0.6 : kind === KIND.text ? 4 + Math.max(w * 0.25, f[c + REC.size]) : 2;
    return [x - pad, y - pad, x + w + pad, y + h + pad];
  }

  function grow(box, e) {
    if (!e) return box;
    if (!box) return e.slice();
    box[0] = Math.min(box[0], e[0]);
    box[1] = Math.min(box[1], e[1]);
    box[2] = Math.max(box[2], e[2]);
    box[3] = Math.max(box[3], e[3]);
    return box;
  }

  function sameRange(a, from, b, bFrom, n) {
    for (var i = 0; i < n; i++) if (a[from + i] !== b[bFrom + i]) return false;
    return true;
  }

  // Two records draw the same: every field alike but where their points and
  // text sit in this frame's buffers, and those alike.
  function same(a, i, aPts, aText, b, j, bPts, bText) {
    for (var k = 0; k < STRIDE; k++) {
      if (k !== REC.first && k !== REC.textAt && a[i + k] !== b[j + k]) return false;
    }
    if (a[i + REC.kind] === KIND.text) return sameRange(aText, a[i + REC.textAt], bText, b[j + REC.textAt], a[i + REC.textLen]);
    if (a[i + REC.kind] === KIND.polyline) return sameRange(aPts, a[i + REC.first] * 2, bPts, b[j + REC.first] * 2, a[i + REC.count] * 2);
    return true;
  }

  // Pictures that arrived since the last frame painted: only the records
  // drawing them are repainted.
  var arrived = [];

  // What to paint this frame: 'all', nothing (null), or the boxes of every
  // record that changed since the last frame painted (where it was and where
  // it is). The two lists are walked side by side; where they part, the
  // nearest record that lines them up again is looked for a few records
  // ahead in either, so a record shown or hidden (a glow, a name taken in
  // hand) repaints only its own box and the rest still pairs up. Keeps this
  // frame's list for the next comparison.
  var AHEAD = 8, ARRIVED_MARGIN = 16;
  function changes(cmds, count, pts, text, background) {
    var textEnd = 0, ptsEnd = 0, i, j, c, n = lastCmds.length / STRIDE;
    for (i = 0; i < count; i++) {
      c = i * STRIDE;
      if (cmds[c + REC.kind] === KIND.text) textEnd = Math.max(textEnd, cmds[c + REC.textAt] + cmds[c + REC.textLen]);
      else if (cmds[c + REC.kind] === KIND.polyline) ptsEnd = Math.max(ptsEnd, (cmds[c + REC.first] + cmds[c + REC.count]) * 2);
    }
    var boxes = [], all = stale || background !== lastBackground;
    var alike = function (i, j) { return same(cmds, i * STRIDE, pts, text, lastCmds, j * STRIDE, lastPts, lastText); };
    var was = function (j) { var e = extent(lastCmds, j * STRIDE, lastPts); if (e) boxes.push(e); };
    var is = function (i) { var e = extent(cmds, i * STRIDE, pts); if (e) boxes.push(e); };
    // A picture that arrives often sits on shapes drawn just before it (an
    // icon on a badge's ring and shadow): its box takes a margin, so the
    // clip's edge does not cut through their soft edges.
    var around = function (i) {
      var e = extent(cmds, i * STRIDE, pts);
      if (e) boxes.push([e[0] - ARRIVED_MARGIN, e[1] - ARRIVED_MARGIN, e[2] + ARRIVED_MARGIN, e[3] + ARRIVED_MARGIN]);
    };
    i = 0;
    j = 0;
    while (!all && (i < count || j < n)) {
      if (i < count && j < n && alike(i, j)) {
        if (arrived.length && cmds[i * STRIDE + REC.kind] === KIND.image && arrived.indexOf(cmds[i * STRIDE + REC.picture]) >= 0) around(i);
        i++;
        j++;
        continue;
      }
      var d, gone = 0, shown = 0;
      for (d = 1; d <= AHEAD && !gone && !shown; d++) {
        if (i < count && j + d < n && alike(i, j + d)) gone = d;
        else if (j < n && i + d < count && alike(i + d, j)) shown = d;
      }
      if (gone) {
        for (; gone > 0; gone--) was(j++);
      } else if (shown) {
        for (; shown > 0; shown--) is(i++);
      } else {
        if (i < count) is(i++);
        if (j < n) was(j++);
      }
    }
    arrived = [];
    lastCmds = cmds.slice(0, count * STRIDE);
    lastPts = pts.slice(0, ptsEnd);
    lastText = text.slice(0, textEnd);
    lastBackground = background;
    stale = false;
    return all ? 'all' : boxes.length ? boxes : null;
  }

  // Boxes in canvas units to whole device-pixel rectangles [x0, y0, x1, y1]
  // on the canvas, those that touch or nearly touch merged, so that a box
  // is never painted twice and a few neighbours become one clip.
  var NEAR = 8;
  function touches(a, b) {
    return a[0] <= b[2] + NEAR && b[0] <= a[2] + NEAR && a[1] <= b[3] + NEAR && b[1] <= a[3] + NEAR;
  }

  function deviceRects(boxes, v, w, h) {
    var rects = [];
    for (var b = 0; b < boxes.length; b++) {
      var e = boxes[b];
      var r = [Math.max(0, Math.floor(v.x + Math.max(0, e[0]) * v.s)), Math.max(0, Math.floor(v.y + Math.max(0, e[1]) * v.s)),
        Math.min(w, Math.ceil(v.x + Math.min(CANVAS_W, e[2]) * v.s)), Math.min(h, Math.ceil(v.y + Math.min(CANVAS_H, e[3]) * v.s))];
      if (r[2] > r[0] && r[3] > r[1]) rects.push(r);
    }
    for (var merged = true; merged;) {
      merged = false;
      for (var i = 0; i < rects.length && !merged; i++) {
        for (var j = i + 1; j < rects.length; j++) {
          var a = rects[i], o = rects[j];
          if (touches(a, o)) {
            rects[i] = [Math.min(a[0], o[0]), Math.min(a[1], o[1]), Math.max(a[2], o[2]), Math.max(a[3], o[3])];
            rects.splice(j, 1);
            merged = true;
            break;
          }
        }
      }
    }
    return rects;
  }

  function area(rects) {
    var sum = 0;
    for (var i = 0; i < rects.length; i++) sum += (rects[i][2] - rects[i][0]) * (rects[i][3] - rects[i][1]);
    return sum;
  }

  function inside(r, box) {
    return r[0] >= box[0] && r[1] >= box[1] && r[2] <= box[2] && r[3] <= box[3];
  }

  function overlaps(e, box) {
    return e && e[0] < box[2] && e[2] > box[0] && e[1] < box[3] && e[3] > box[1];
  }

  // The canvas as the engine's camera sees it: 720 wide, letterboxed.
  FF.view = function () {
    var s = Math.min(surface.width / CANVAS_W, surface.height / CANVAS_H);
    return { s: s, x: (surface.width - CANVAS_W * s) / 2, y: (surface.height - CANVAS_H * s) / 2, h: CANVAS_H };
  };

  function paint(f, c, bytes, textPtr, pts) {
    switch (f[c + REC.kind]) {
      case KIND.rect: drawRect(f, c); break;
      case KIND.image: drawImage(f, c); break;
      case KIND.text: drawText(f, c, bytes, textPtr); break;
      case KIND.polyline: drawLine(f, c, pts); break;
    }
  }

  function overlapsAny(e, boxes) {
    for (var i = 0; i < boxes.length; i++) if (overlaps(e, boxes[i])) return true;
    return false;
  }

  // Paints the records [from, to) of `f` (`at` is where record 0 starts),
  // only those that reach into one of the boxes `within` when it is given.
  function paintRange(f, at, from, to, bytes, textPtr, pts, within) {
    for (var i = from; i < to; i++) {
      var c = at + i * STRIDE;
      if (!within || overlapsAny(extent(f, c, pts), within)) paint(f, c, bytes, textPtr, pts);
    }
  }

  // Repaints `rects` (device pixels of the scene's canvas) on `target`, a
  // canvas whose top left corner is the scene canvas's pixel (ox, oy): the
  // background, then every record that reaches into them, clipped to them.
  function paintRects(target, rects, ox, oy, cmds, count, pts, bytes, textPtr, colour, v) {
    var main = ctx, within = [], i, r;
    ctx = target;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.save();
    ctx.fillStyle = colour;
    ctx.beginPath();
    for (i = 0; i < rects.length; i++) {
      r = rects[i];
      ctx.rect(r[0] - ox, r[1] - oy, r[2] - r[0], r[3] - r[1]);
      within.push([(r[0] - v.x) / v.s - 1, (r[1] - v.y) / v.s - 1, (r[2] - v.x) / v.s + 1, (r[3] - v.y) / v.s + 1]);
    }
    ctx.clip();
    for (i = 0; i < rects.length; i++) {
      r = rects[i];
      ctx.fillRect(r[0] - ox, r[1] - oy, r[2] - r[0], r[3] - r[1]);
    }
    ctx.setTransform(v.s, 0, 0, v.s, v.x - ox, v.y - oy);
    ctx.beginPath();
    ctx.rect(0, 0, CANVAS_W, CANVAS_H);
    ctx.clip();
    paintRange(cmds, 0, 0, count, bytes, textPtr, pts, within);
    ctx.restore();
    ctx = main;
  }

  // A small region that keeps changing while the rest of the screen stays
  // still (a colour cycling, a count running up) moves onto a canvas of its
  // own over the scene's, for the same reason as the name in hand below:
  // then each frame touches only that small bitmap. A region qualifies once
  // it has changed in HOT_AFTER painted frames in a row and covers at most
  // HOT_MAX of the screen; the scene's canvas under it is brought up to date
  // when the region is given back (another one takes its place, or the
  // screen is repainted whole).
  var HOT_AFTER = 4, HOT_MAX = 1 / 8;
  var hot = null, hctx = null, hotBox = null, hotIdle = 0, streak = null, streakN = 0;
  FF.hotPaints = 0;

  // The hot region's canvas sits on whole device pixels of the screen, so its
  // edges line up with the scene canvas's pixels under it.
  function snapStep() {
    var kd = canvasBox.width / surface.width * (window.devicePixelRatio || 1);
    for (var q = 1; q <= 4; q++) if (Math.abs(q * kd - Math.round(q * kd)) < 1e-3) return q;
    return 1;
  }

  function showHot(r) {
    if (!canvasBox) canvasBox = canvas.getBoundingClientRect();
    var q = snapStep(), k = canvasBox.width / surface.width;
    var x0 = Math.max(0, Math.floor(r[0] / q) * q), y0 = Math.max(0, Math.floor(r[1] / q) * q);
    var x1 = Math.min(surface.width, Math.ceil(r[2] / q) * q), y1 = Math.min(surface.height, Math.ceil(r[3] / q) * q);
    hotBox = [x0, y0, x1, y1];
    hot.width = x1 - x0;
    hot.height = y1 - y0;
    hot.style.width = hot.width * k + 'px';
    hot.style.height = hot.height * k + 'px';
    hot.style.transform = 'translate(' + (canvasBox.left + x0 * k) + 'px,' + (canvasBox.top + y0 * k) + 'px)';
    hot.style.display = 'block';
    hotIdle = 0;
  }

  function hideHot() {
    if (!hotBox) return;
    hot.style.display = 'none';
    hotBox = null;
  }

  // The hot region on the scene's canvas, in its device pixels, or null.
  FF.hotBox = function () {
    return hotBox && hotBox.slice();
  };

  // The last frame painted whole on a canvas of its own: what the scene's
  // canvas and the hot region's together show (the name in hand aside), for
  // checks that the frames painted in part add up to the same picture.
  FF.wholeFrame = function () {
    var c = document.createElement('canvas');
    c.width = surface.width;
    c.height = surface.height;
    var colour = '#' + ('00000' + lastBackground.toString(16)).slice(-6);
    paintRects(c.getContext('2d', { alpha: false }), [[0, 0, c.width, c.height]], 0, 0, lastCmds, lastCmds.length / STRIDE,
      lastPts, lastText, 0, colour, FF.view());
    return c;
  };

  // The scene's canvas. A still screen costs no painting (the canvas keeps
  // what it shows); what changed is repainted in its boxes, inside a clip
  // snapped to whole device pixels so no seam shows.
  function paintScene(cmds, count, pts, bytes, textPtr, background) {
    var what = changes(cmds, count, pts, bytes.subarray(textPtr), background);
    if (!what) {
      FF.framesSkipped++;
      return;
    }
    var v = FF.view(), W = surface.width, H = surface.height;
    var colour = '#' + ('00000' + background.toString(16)).slice(-6);
    var rects = what === 'all' ? null : deviceRects(what, v, W, H);
    if (rects && !rects.length) return;
    // Beyond half the screen a partial paint saves nothing.
    if (!rects || area(rects) > W * H / 2) {
      if (!FF.framesPainted) {
        var loading = document.getElementById('loading');
        if (loading) loading.hidden = true;
      }
      FF.framesPainted++;
      hideHot();
      streak = null;
      streakN = 0;
      paintRects(ctx, [[0, 0, W, H]], 0, 0, cmds, count, pts, bytes, textPtr, colour, v);
      return;
    }
    var big = [], hotDirty = false, i, r;
    for (i = 0; i < rects.length; i++) {
      r = rects[i];
      if (hotBox && overlaps(r, hotBox)) hotDirty = true;
      if (!hotBox || !inside(r, hotBox)) big.push(r);
    }
    hotIdle = hotDirty ? 0 : hotIdle + 1;
    // The region changing frame after frame outside the hot one, if any.
    var next = null;
    for (i = 0; i < big.length && !next; i++) if (streak && touches(big[i], streak)) next = big[i];
    if (next) {
      streak = [Math.min(streak[0], next[0]), Math.min(streak[1], next[1]), Math.max(streak[2], next[2]), Math.max(streak[3], next[3])];
      streakN++;
    } else {
      streak = big.length ? big[0].slice() : null;
      streakN = big.length ? 1 : 0;
    }
    if (hot && !FF.noLayer && streakN >= HOT_AFTER && area([streak]) <= W * H * HOT_MAX && (!hotBox || hotIdle >= HOT_AFTER)) {
      if (hotBox) big.push(hotBox);
      showHot(streak);
      streak = null;
      streakN = 0;
      hotDirty = true;
      var keep = [];
      for (i = 0; i < big.length; i++) if (!inside(big[i], hotBox)) keep.push(big[i]);
      big = keep;
    }
    if (big.length) {
      FF.framesPartial++;
      paintRects(ctx, big, 0, 0, cmds, count, pts, bytes, textPtr, colour, v);
    }
    if (hotDirty) {
      FF.hotPaints++;
      paintRects(hctx, [hotBox], hotBox[0], hotBox[1], cmds, count, pts, bytes, textPtr, colour, v);
    }
  }

  // The name a finger drags lives on a small canvas of its own above the
  // scene's: touching the scene's canvas at all costs a copy of the whole
  // screen-sized bitmap, so while the name moves over a still board only
  // this small one is drawn. The lifted records, when nothing drawn after
  // them covers them; otherwise they are painted in place like the rest.
  var layer = null, lctx = null, layerOn = false, lastLift = null, canvasBox = null;
  FF.layerPaints = 0;

  function liftedRun(f, at, count, pts) {
    var from = -1, to = -1, box = null, i;
    for (i = 0; i < count; i++) {
      if (f[at + i * STRIDE + REC.flags] & FLAG.lifted) {
        if (from < 0) from = i;
        to = i + 1;
      }
    }
    if (from < 0 || !layer) return null;
    for (i = from; i < to; i++) box = grow(box, extent(f, at + i * STRIDE, pts));
    for (i = to; i < count; i++) if (overlaps(extent(f, at + i * STRIDE, pts), box)) return null;
    return { from: from, to: to, box: box };
  }

  function hideLayer() {
    if (!layerOn) return;
    layer.style.display = 'none';
    layerOn = false;
    lastLift = null;
  }

  function paintLayer(f, at, run, pts, bytes, textPtr) {
    var cmds = f.subarray(at + run.from * STRIDE, at + run.to * STRIDE), text = bytes.subarray(textPtr);
    if (layerOn && lastLift && lastLift.cmds.length === cmds.length) {
      var still = true;
      for (var r = 0; still && r < run.to - run.from; r++) {
        still = same(cmds, r * STRIDE, pts, text, lastLift.cmds, r * STRIDE, lastLift.pts, lastLift.text);
      }
      if (still) return;
    }
    var v = FF.view(), b = run.box;
    var x0 = Math.max(0, Math.floor(v.x + b[0] * v.s)), y0 = Math.max(0, Math.floor(v.y + b[1] * v.s));
    var x1 = Math.min(surface.width, Math.ceil(v.x + b[2] * v.s)), y1 = Math.min(surface.height, Math.ceil(v.y + b[3] * v.s));
    if (x1 <= x0 || y1 <= y0) {
      hideLayer();
      return;
    }
    if (!canvasBox) canvasBox = canvas.getBoundingClientRect();
    var k = canvasBox.width / surface.width;
    // The layer only grows: a new size would clear and re-allocate it.
    if (layer.width < x1 - x0 || layer.height < y1 - y0) {
      layer.width = Math.max(layer.width, x1 - x0);
      layer.height = Math.max(layer.height, y1 - y0);
    }
    layer.style.width = layer.width * k + 'px';
    layer.style.height = layer.height * k + 'px';
    var main = ctx;
    ctx = lctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, layer.width, layer.height);
    ctx.setTransform(v.s, 0, 0, v.s, v.x - x0, v.y - y0);
    paintRange(f, at, run.from, run.to, bytes, textPtr, pts, null);
    ctx = main;
    layer.style.transform = 'translate(' + (canvasBox.left + x0 * k) + 'px,' + (canvasBox.top + y0 * k) + 'px)';
    if (!layerOn) {
      layer.style.display = 'block';
      layerOn = true;
    }
    FF.layerPaints++;
    var ptsEnd = 0, textEnd = 0;
    for (var i = 0; i < cmds.length; i += STRIDE) {
      if (cmds[i + REC.kind] === KIND.text) textEnd = Math.max(textEnd, cmds[i + REC.textAt] + cmds[i + REC.textLen]);
      else if (cmds[i + REC.kind] === KIND.polyline) ptsEnd = Math.max(ptsEnd, (cmds[i + REC.first] + cmds[i + REC.count]) * 2);
    }
    lastLift = { cmds: cmds.slice(), pts: pts.slice(0, ptsEnd), text: text.slice(0, textEnd) };
  }

  FF.draw = function (heapF32, at, count, pointsAt, heapU8, textPtr, background) {
    if (!ctx) return;
    var pts = heapF32.subarray(pointsAt);
    // Without layers the scene's canvas shows everything, the hot region too.
    if (FF.noLayer && hotBox) stale = true;
    var run = FF.noLayer ? null : liftedRun(heapF32, at, count, pts);
    if (!run) {
      hideLayer();
      paintScene(heapF32.subarray(at, at + count * STRIDE), count, pts, heapU8, textPtr, background);
      return;
    }
    // The scene's canvas without the lifted records, the layer with them.
    var n = run.to - run.from, rest = new Float32Array((count - n) * STRIDE);
    rest.set(heapF32.subarray(at, at + run.from * STRIDE), 0);
    rest.set(heapF32.subarray(at + run.to * STRIDE, at + count * STRIDE), run.from * STRIDE);
    paintScene(rest, count - n, pts, heapU8, textPtr, background);
    paintLayer(heapF32, at, run, pts, heapU8, textPtr);
  };
})();
