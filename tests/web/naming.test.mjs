// Photos straight from a phone's camera (IMG_0001.jpg ..., portraits) become
// a pack of named people on a phone: each face is shown as the board will
// show it and named with the keyboard, one at a time; the head of a portrait
// stays whole in its picture; the pack then plays and studies with every
// photo drawn, also after leaving it and coming back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tapObject, until, where, nextFrame, settledAnswers, drag, pinch } from './harness.mjs';
import { peopleScreen, pickPhotos, followBuild, firstBoardOfPack, allDrawn, backToPeople, colours, status, openPack, replayPack } from './people.mjs';

const NAMES = ['Ada Brook', 'Ben Carter', 'Cleo Dunn', 'Dev Patel', 'Eve Fox', 'Finn Gray', 'Gia Hart', 'Hugo Ives',
  'Ida Jones', 'Jon Kerr', 'Kai Lund', 'Lea Moss', 'Max Nolan', 'Nia Ortiz', 'Oscar Pike', 'Pia Quinn', 'Ravi Shah',
  'Sara Toll', 'Tom Usher', 'Una Vale', 'Vic West', 'Wu Xin', 'Yara Zaid', 'Zoe Abel', 'Noor Bakr'];

// Portraits of 1200x1600, as a phone takes them: a head (red, rows 120 to
// 520, inside the upper third) over a body, on a ground of blue and green
// specks, each photo its own; written as JPEGs by the browser's encoder.
async function cameraPhotos(page, n) {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-camera-'));
  const files = [];
  for (let i = 1; i <= n; i++) {
    const b64 = await page.evaluate(async (k) => {
      const c = new OffscreenCanvas(1200, 1600), g = c.getContext('2d');
      let s = k * 7919;
      const rnd = () => ((s = (s * 16807) % 2147483647) / 2147483647);
      g.fillStyle = `rgb(20, ${60 + k * 4}, 170)`;
      g.fillRect(0, 0, 1200, 1600);
      for (let j = 0; j < 500; j++) {
        g.fillStyle = `rgb(${Math.floor(rnd() * 90)}, ${Math.floor(rnd() * 255)}, ${Math.floor(rnd() * 255)})`;
        g.fillRect(rnd() * 1200, rnd() * 1600, 20 + rnd() * 60, 20 + rnd() * 60);
      }
      g.fillStyle = `rgb(40, ${100 + k * 5}, 60)`;
      g.fillRect(250, 600, 700, 1000);
      g.fillStyle = 'rgb(230, 40, 40)';
      g.beginPath();
      g.ellipse(600, 320, 170, 200, 0, 0, Math.PI * 2);
      g.fill();
      const blob = await c.convertToBlob({ type: 'image/jpeg', quality: 0.9 });
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let out = '';
      for (let j = 0; j < bytes.length; j += 0x8000) out += String.fromCharCode.apply(null, bytes.subarray(j, j + 0x8000));
      return btoa(out);
    }, i);
    const file = join(dir, `IMG_${String(i).padStart(4, '0')}.jpg`);
    writeFileSync(file, Buffer.from(b64, 'base64'));
    files.push(file);
  }
  return files;
}

// Where the head of every portrait is (its centre, and its top row).
const HEAD = { x: 600, y: 320, top: 120 };

// A point of a 1200x1600 photo on the screen, in CSS px, from the photo's box.
const onPhoto = (box, px, py) => ({ x: box.x + px * box.w / 1200, y: box.y + py * box.h / 1600 });

// The frame drawn over the photo being named, in CSS px (y down), from its
// four edges, each drawn just outside it.
async function frameShown(page) {
  const [t, b, l, r] = await Promise.all(['top', 'bottom', 'left', 'right'].map((e) => where(page, `naming edge ${e}`)));
  return { l: l.x + l.w, r: r.x, t: t.y + t.h, b: b.y };
}
// Where a point lies in a frame, from 0 to 1 across and down.
const within = (f, p) => [(p.x - f.l) / (f.r - f.l), (p.y - f.t) / (f.b - f.t)];

// The rows of a made picture where the head's red shows, read from the
// pack's own file on the shelf.
const headRows = (page, path) => page.evaluate(async (p) => {
  const bytes = window.Module.FS.readFile(p);
  const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/jpeg' }));
  const c = new OffscreenCanvas(bmp.width, bmp.height), g = c.getContext('2d');
  g.drawImage(bmp, 0, 0);
  const d = g.getImageData(0, 0, bmp.width, bmp.height).data;
  let first = -1, last = -1;
  for (let y = 0; y < bmp.height; y++) {
    let red = 0;
    for (let x = 0; x < bmp.width; x++) {
      const i = (y * bmp.width + x) * 4;
      if (d[i] > 180 && d[i + 1] < 90 && d[i + 2] < 90) red++;
    }
    if (red > 3) { if (first < 0) first = y; last = y; }
  }
  return { first, last, h: bmp.height };
}, path);

test('25 camera photos are named one face at a time on a phone, then played and studied with every face drawn', { timeout: 400000 }, async () => {
  const b = await peopleScreen(5);
  const logs = [];
  b.page.on('console', (m) => logs.push(m.text()));
  try {
    const { page, cdp } = b;
    const files = await cameraPhotos(page, 25);
    let steps = 0;
    const started = Date.now();
    await pickPhotos(page, cdp, files);
    steps += 3;  // Add photos, Choose photos, the picker's choice
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /is ready/, seen.join(' | '));

    // The head in the upper third of each portrait is whole in its picture.
    const shelf = await page.evaluate(() => {
      const FS = window.Module.FS, packs = FS.readdir('/shelf').filter((n) => !n.startsWith('.'));
      return packs.map((p) => '/shelf/' + p);
    });
    assert.equal(shelf.length, 1, shelf.join(' '));
    const made = await page.evaluate((dir) => window.Module.FS.readdir(dir + '/everyone').filter((n) => n.endsWith('.jpg')).map((n) => dir + '/everyone/' + n), shelf[0]);
    assert.equal(made.length, 25);
    // What keeping each photo costs the shelf: the pack's files without and with its sources.
    const bytes = await page.evaluate((dir) => {
      const FS = window.Module.FS, size = (p) => FS.stat(p).size;
      const sum = (sub) => FS.readdir(`${dir}/${sub}`).filter((n) => n.endsWith('.jpg')).reduce((t, n) => t + size(`${dir}/${sub}/${n}`), 0);
      return { pack: size(`${dir}/manifest.json`) + sum('everyone'), sources: sum('sources') };
    }, shelf[0]);
    assert.ok(bytes.sources > 0, 'each photo is kept beside its face');
    console.log(`# 25 camera photos: the pack ${bytes.pack} bytes without its sources, ${bytes.pack + bytes.sources} with them`);
    for (const path of made.slice(0, 3)) {
      const rows = await headRows(page, path);
      assert.ok(rows.first > 0 && rows.last < rows.h - 1, `the whole head is in ${path}: ${JSON.stringify(rows)}`);
    }

    for (let k = 0; k < 25; k++) {
      await until(page, (n) => window.fourfaces.where('naming count').text === `Face ${n} of 25`, k + 1,
        { what: `face ${k + 1} of 25` });
      const field = await page.waitForSelector('#asktext input');
      // The face is drawn on the canvas above the field, not a blank tile.
      const photo = await where(page, 'naming photo');
      const box = await page.$eval('#asktext', (e) => e.getBoundingClientRect().top);
      assert.ok(photo.y + photo.h <= box + 1, `the face (${photo.y}..${photo.y + photo.h}) is above the field (${box})`);
      const end = Date.now() + 10000;
      for (;;) {
        const [n] = await colours(page, [photo]);
        if (n > 40) break;
        assert.ok(Date.now() < end, `face ${k + 1} is drawn while it is named (${n} colours)`);
        await nextFrame(page, 5);
      }
      if (k === 0) {
        await page.screenshot({ path: join(process.env.FF_SHOTS || tmpdir(), 'people-naming.png') });
        // Framed by the fingers: spread about the head, which keeps its place
        // in the frame, then the frame drawn up by a finger to centre it.
        const head = onPhoto(await where(page, 'naming photo'), HEAD.x, HEAD.y);
        const before = await frameShown(page);
        await pinch(page, cdp, head, 40, 64);
        const pinched = await frameShown(page);
        const closer = (before.r - before.l) / (pinched.r - pinched.l);
        assert.ok(Math.abs(closer - 1.6) < 0.08, `the frame is 1.6 times closer: ${closer}`);
        const [u0, v0] = within(before, head), [u1, v1] = within(pinched, head);
        assert.ok(Math.abs(u1 - u0) < 0.02 && Math.abs(v1 - v0) < 0.02,
          `the head keeps its place under the fingers: ${[u0, v0]} -> ${[u1, v1]}`);
        const middle = { x: (pinched.l + pinched.r) / 2, y: (pinched.t + pinched.b) / 2 };
        await drag(page, cdp, middle, { x: middle.x, y: middle.y - (middle.y - head.y) });
        const centred = await frameShown(page);
        assert.ok(Math.abs(within(centred, head)[1] - 0.5) < 0.03, `the frame follows the finger: ${JSON.stringify(centred)}`);
        await page.screenshot({ path: join(process.env.FF_SHOTS || tmpdir(), 'people-framing.png') });
      }
      await field.fill(NAMES[k]);
      await page.keyboard.press('Enter');
      steps += 2;  // the name typed, Enter
    }
    await until(page, () => !window.fourfaces.where('people naming').shown, null, { what: 'the naming to end' });
    // The first face was made again with its new frame, under a file of its own:
    // the frame chosen, 1.6 times closer about the head, and the whole head in it.
    const first = await until(page, (dir) => {
      const m = JSON.parse(new TextDecoder().decode(window.Module.FS.readFile(dir + '/manifest.json')));
      const e = m.everyone.find((f) => f.name === 'Ada Brook');
      return e && /-f2\.jpg$/.test(e.image) && e;
    }, shelf[0], { what: 'the framed face in the manifest' });
    const [fx, fy, fw, fh] = first.frame;
    assert.ok(Math.abs(fw - 1200 / 1.6) < 40 && Math.abs(fx + fw / 2 - HEAD.x) < 20 && Math.abs(fy + fh / 2 - HEAD.y) < 20,
      `the frame kept is the one chosen: ${JSON.stringify(first)}`);
    const framed = await headRows(page, shelf[0] + '/' + first.image);
    assert.ok(framed.first > 0 && framed.last < framed.h - 1 && Math.abs((framed.first + framed.last) / 2 - framed.h / 2) < framed.h * 0.08,
      `the whole head, in the middle of the picture made: ${JSON.stringify(framed)}`);
    assert.match(await status(page), /every face has its name/);
    await tapObject(page, cdp, 'people play');
    await firstBoardOfPack(page, cdp);
    steps += 3;
    const board = await settledAnswers(page);
    const firstBoardMs = Date.now() - started;
    for (const q of board) assert.ok(NAMES.includes(q.name), `${q.name} is one of the names typed`);
    await allDrawn(page, 'the first board');
    console.log(`# from picking 25 photos to the first board: ${firstBoardMs} ms, ${steps} steps`);

    for (const mode of ['play', 'study']) await replayPack(page, cdp, mode);
    // The pack as its people: twelve faces a page, each drawn, named and
    // with how far it is learned; a face opens on its own page.
    await backToPeople(page, cdp);
    await openPack(page, cdp);
    const cells = [];
    for (let k = 1; k <= 12; k++) cells.push(await where(page, `pack face ${k} photo`));
    const drawnBy = Date.now() + 10000;
    for (;;) {
      const seen = await colours(page, cells);
      if (seen.every((n) => n > 40)) break;
      assert.ok(Date.now() < drawnBy, `every face of the page is drawn: ${seen.join(', ')}`);
      await nextFrame(page, 5);
    }
    for (let k = 1; k <= 12; k++) {
      assert.ok(NAMES.includes((await where(page, `pack face ${k} name`)).text));
      assert.match((await where(page, `pack face ${k} state text`)).text, /New|Learning|Learned/);
    }
    assert.equal((await where(page, 'pack page')).text, '1\u201312 of 25');
    // The reframed face's thumbnail shows the frame chosen: the head where
    // the frame put it, the ground just above the head's top.
    let cell = 0;
    for (let k = 1; k <= 12 && !cell; k++) if ((await where(page, `pack face ${k} name`)).text === 'Ada Brook') cell = k;
    assert.ok(cell > 0, 'Ada Brook is on the first page');
    const thumb = await where(page, `pack face ${cell} photo`);
    const at = (px, py) => ({ x: thumb.x + (px - fx) / fw * thumb.w, y: thumb.y + (py - fy) / fh * thumb.h });
    const marks = [[at(HEAD.x, HEAD.y), true], [at(HEAD.x, HEAD.top + fh * 0.05), true], [at(HEAD.x, HEAD.top - fh * 0.05), false],
      [at(HEAD.x - 240, HEAD.y), false]];
    const reds = await until(page, (points) => {
      const c = document.getElementById('game').getBoundingClientRect(), k = window.FFWeb.canvasSize().width / c.width;
      const red = points.map(([p]) => {
        const px = window.FFWeb.pixel((p.x - c.left) * k, (p.y - c.top) * k);
        return px[0] > 170 && px[1] < 100 && px[2] < 100;
      });
      return red.every((r, i) => r === points[i][1]) && red;
    }, marks, { what: `the thumbnail to show the frame chosen (${JSON.stringify(marks)})` });
    assert.deepEqual(reds, marks.map((m) => m[1]));
    await page.screenshot({ path: join(process.env.FF_SHOTS || tmpdir(), 'people-grid.png') });
    await tapObject(page, cdp, 'pack face 2');
    await until(page, () => window.fourfaces.where('people face').shown, null, { what: 'the face page' });
    assert.equal((await where(page, 'face page name')).text, (await where(page, 'pack face 2 name')).text);
    await nextFrame(page, 20);
    await page.screenshot({ path: join(process.env.FF_SHOTS || tmpdir(), 'people-face.png') });
    // Its photo is kept: framed again on the page, from the whole photo.
    await tapObject(page, cdp, 'face page reframe');
    await until(page, () => window.fourfaces.where('reframe done').shown, null, { what: 'the framing of the face again' });
    const whole = await where(page, 'naming photo'), keptBy = Date.now() + 10000;
    for (;;) {
      const [drawn] = await colours(page, [whole]);
      if (drawn > 40) break;
      assert.ok(Date.now() < keptBy, `the kept photo is drawn (${drawn} colours)`);
      await nextFrame(page, 5);
    }
    await page.screenshot({ path: join(process.env.FF_SHOTS || tmpdir(), 'people-reframe.png') });
    await tapObject(page, cdp, 'reframe cancel');
    await until(page, () => !window.fourfaces.where('people naming').shown, null, { what: 'the framing to close' });
    assert.deepEqual(logs.filter((l) => /cannot be drawn/.test(l)), []);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

// At 360 x 800 the mouse wheel frames too: a notch away from the player over
// the head draws the frame 1.25 times closer about the pointer, and the crop
// the pack keeps for that photo is the frame shown.
test('the mouse wheel over the frame zooms about the pointer, and the pack keeps that crop', { timeout: 200000 }, async () => {
  const b = await peopleScreen(6);
  try {
    const { page, cdp } = b;
    const files = await cameraPhotos(page, 6);
    await pickPhotos(page, cdp, files);
    assert.match((await followBuild(page)).pop(), /is ready/);
    await until(page, () => window.fourfaces.where('naming count').text === 'Face 1 of 6', null, { what: 'the first face' });
    const box = await where(page, 'naming photo');
    const toPhoto = (p) => ({ x: (p.x - box.x) * 1200 / box.w, y: (p.y - box.y) * 1600 / box.h });
    const before = await frameShown(page);
    const head = onPhoto(box, HEAD.x, HEAD.y);
    await page.mouse.move(head.x, head.y);
    // What the page is told of the wheel: a notch is 100 CSS px of it, which
    // the phone's two device pixels to one make of a wheel of 200.
    await page.evaluate(() => {
      window.__wheeled = 0;
      document.getElementById('game').addEventListener('wheel', (e) => { window.__wheeled += e.deltaMode ? NaN : e.deltaY; });
    });
    await page.mouse.wheel(0, -200);
    // The frame as it stands once it has stopped moving.
    let wheeled = before;
    for (let still = 0; still < 3;) {
      await nextFrame(page, 3);
      const now = await frameShown(page);
      still = JSON.stringify(now) === JSON.stringify(wheeled) ? still + 1 : 0;
      wheeled = now;
    }
    const notches = -(await page.evaluate(() => window.__wheeled)) / 100;
    assert.equal(notches, 1, 'the page is told of one notch');
    const closer = (before.r - before.l) / (wheeled.r - wheeled.l);
    assert.ok(Math.abs(closer - 1.25) < 0.03, `one notch is 1.25 times closer: ${closer}`);
    const [u0, v0] = within(before, head), [u1, v1] = within(wheeled, head);
    assert.ok(Math.abs(u1 - u0) < 0.02 && Math.abs(v1 - v0) < 0.02, `the head keeps its place under the pointer: ${[u0, v0]} -> ${[u1, v1]}`);
    // What the pack keeps, in the photo's own pixels, is that frame.
    const tl = toPhoto({ x: wheeled.l, y: wheeled.t }), br = toPhoto({ x: wheeled.r, y: wheeled.b });
    for (let k = 0; k < 6; k++) {
      await until(page, (n) => window.fourfaces.where('naming count').text === `Face ${n} of 6`, k + 1, { what: `face ${k + 1}` });
      const field = await page.waitForSelector('#asktext input');
      await field.fill(NAMES[k]);
      await page.keyboard.press('Enter');
    }
    await until(page, () => !window.fourfaces.where('people naming').shown, null, { what: 'the naming to end' });
    const dir = await page.evaluate(() => '/shelf/' + window.Module.FS.readdir('/shelf').find((n) => !n.startsWith('.')));
    const kept = await until(page, (d) => {
      const m = JSON.parse(new TextDecoder().decode(window.Module.FS.readFile(d + '/manifest.json')));
      const e = m.everyone.find((f) => f.name === 'Ada Brook');
      return e && /-f2\.jpg$/.test(e.image) && e.frame;
    }, dir, { what: 'the wheeled face made again with its frame' });
    const [fx, fy, fw, fh] = kept;
    const near = (a, want) => Math.abs(a - want) < 12;
    assert.ok(near(fx, tl.x) && near(fy, tl.y) && near(fx + fw, br.x) && near(fy + fh, br.y),
      `the crop kept ${JSON.stringify(kept)} is the frame shown ${JSON.stringify([tl, br])}`);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
