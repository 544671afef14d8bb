// A face of a kept pack framed again on a phone: its page offers "Reframe
// the face" on the photo the pack keeps; a pinch and a drag choose a new
// window of it, Done makes the picture again, and the pack's grid and its
// boards draw that window, also after leaving, coming back and a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tapObject, until, where, nextFrame, settledAnswers, drag, pinch } from './harness.mjs';
import { peopleScreen, pickPhotos, followBuild, firstBoardOfPack, backToPeople, openPack, openPeople } from './people.mjs';

const NAMES = ['Ada Brook', 'Ben Carter', 'Cleo Dunn', 'Dev Patel', 'Eve Fox', 'Finn Gray'];
const W = 1200, H = 1600;

// Portraits whose red grows to the right and green downwards, so that the
// colour of any point tells where in the photo it lies; blue tells them apart.
async function gradientPhotos(page) {
  const dir = mkdtempSync(join(tmpdir(), 'fourfaces-reframe-'));
  const files = [];
  for (let i = 0; i < NAMES.length; i++) {
    const b64 = await page.evaluate(async ([k, w, h]) => {
      const c = new OffscreenCanvas(w, h), g = c.getContext('2d');
      const img = g.createImageData(w, h);
      for (let y = 0; y < h; y++)
        for (let x = 0; x < w; x++) {
          const at = (y * w + x) * 4;
          img.data[at] = Math.round(x * 255 / (w - 1));
          img.data[at + 1] = Math.round(y * 255 / (h - 1));
          img.data[at + 2] = 40 + k * 30;
          img.data[at + 3] = 255;
        }
      g.putImageData(img, 0, 0);
      const bytes = new Uint8Array(await (await c.convertToBlob({ type: 'image/jpeg', quality: 0.92 })).arrayBuffer());
      let out = '';
      for (let j = 0; j < bytes.length; j += 0x8000) out += String.fromCharCode.apply(null, bytes.subarray(j, j + 0x8000));
      return btoa(out);
    }, [i, W, H]);
    const file = join(dir, `${NAMES[i]}.jpg`);
    writeFileSync(file, Buffer.from(b64, 'base64'));
    files.push(file);
  }
  return files;
}

// The face's entry as the pack's manifest on the shelf has it.
const entryOf = (page, name) => page.evaluate((n) => {
  const FS = window.Module.FS, pack = FS.readdir('/shelf').filter((p) => !p.startsWith('.'))[0];
  const m = JSON.parse(new TextDecoder().decode(FS.readFile(`/shelf/${pack}/manifest.json`)));
  return { pack: `/shelf/${pack}`, ...m.everyone.find((e) => e.name === n) };
}, name);

// Whether the box (CSS px) on the game's canvas shows the window `frame` of
// a gradient photo: at points inside it, the red and green of the photo's
// point there (to a JPEG's and a scaler's rounding), down to `below` of its
// height (a grid's tile has its state over its lower part). The worst miss.
const windowShown = (page, box, frame, below) => page.evaluate(([r, [fx, fy, fw, fh], w, h, down]) => {
  const c = document.getElementById('game').getBoundingClientRect(), k = window.FFWeb.canvasSize().width / c.width;
  let worst = 0, at = [];
  for (const u of [0.25, 0.4, 0.5, 0.6, 0.75])
    for (const v of [0.25, 0.4, 0.5, 0.6, 0.75].map((t) => t * down / 0.75)) {
      const px = window.FFWeb.pixel((r.x + u * r.w - c.left) * k, (r.y + v * r.h - c.top) * k);
      const red = (fx + u * fw) * 255 / (w - 1), green = (fy + v * fh) * 255 / (h - 1);
      const miss = Math.max(Math.abs(px[0] - red), Math.abs(px[1] - green));
      if (miss > worst) at = [u, v, px[0], px[1], Math.round(red), Math.round(green)];
      worst = Math.max(worst, miss);
    }
  return [worst, at];
}, [box, frame, W, H, below]);

// Waits until the box shows the window; fails with how far it is off.
async function showsWindow(page, box, frame, what, { below = 0.75 } = {}) {
  const end = Date.now() + 10000;
  for (;;) {
    const [worst, at] = await windowShown(page, box, frame, below);
    if (worst <= 14) return worst;
    assert.ok(Date.now() < end, `${what} shows the window ${frame} of the photo (off by ${worst}: u, v, red, green, and wanted ${at})`);
    await nextFrame(page, 5);
  }
}

async function cellOf(page, name) {
  for (let k = 1; k <= 12; k++) if ((await where(page, `pack face ${k} name`)).text === name) return k;
  assert.fail(`${name} is on the pack's first page`);
}

test('a face framed again on a phone shows its new window on the grid and the boards, after leaving and a reload', { timeout: 300000 }, async () => {
  const b = await peopleScreen(7);
  const logs = [];
  b.page.on('console', (m) => logs.push(m.text()));
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, await gradientPhotos(page));
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /is ready/, seen.join(' | '));
    const face = 'Cleo Dunn';
    const was = await entryOf(page, face);
    assert.match(was.source || '', /^sources\/.+\.jpg$/, 'the photo is kept beside the face');
    const kept = await page.evaluate((p) => createImageBitmap(new Blob([window.Module.FS.readFile(p)]))
      .then((bmp) => [bmp.width, bmp.height]), `${was.pack}/${was.source}`);
    assert.deepEqual(kept, [W, H], 'a 1200x1600 photo is kept whole');

    await openPack(page, cdp);
    await tapObject(page, cdp, `pack face ${await cellOf(page, face)}`);
    await until(page, () => window.fourfaces.where('face page reframe').shown, null, { what: 'the face page offering a new frame' });
    await nextFrame(page, 10);
    await tapObject(page, cdp, 'face page reframe');
    await until(page, () => window.fourfaces.where('reframe done').shown && window.fourfaces.where('naming title').text === 'Frame the face',
      null, { what: 'the framing of the face' });
    assert.equal((await where(page, 'naming name')).shown, false, 'no name is asked');

    // Cancel first: nothing changes.
    const photo = await where(page, 'naming photo');
    const middle = { x: photo.x + photo.w / 2, y: photo.y + photo.h / 2 };
    await pinch(page, cdp, middle, 40, 80);
    await tapObject(page, cdp, 'reframe cancel');
    await until(page, () => !window.fourfaces.where('people naming').shown, null, { what: 'the framing to close' });
    assert.deepEqual((await entryOf(page, face)).frame, was.frame, 'Cancel changes nothing');

    // Twice as close about a point of the photo's lower right, which keeps its
    // place in the frame, then moved right by a finger a tenth of the photo.
    await tapObject(page, cdp, 'face page reframe');
    await until(page, () => window.fourfaces.where('reframe done').shown, null, { what: 'the framing again' });
    const spot = { x: photo.x + photo.w * 0.7, y: photo.y + photo.h * 0.75 };
    await pinch(page, cdp, spot, 40, 80);
    await drag(page, cdp, spot, { x: spot.x + photo.w * 0.1, y: spot.y });
    await tapObject(page, cdp, 'reframe done');
    await until(page, () => window.fourfaces.where('face page status').text === 'The new frame is kept', null,
      { what: 'the new frame to be kept', timeout: 20000 });
    const now = await entryOf(page, face);
    assert.notEqual(now.image, was.image, 'a picture of a file name of its own');
    assert.equal(now.source, was.source, 'the same photo kept');
    const [fx, fy, fw, fh] = now.frame, [wx, wy, ww, wh] = was.frame;
    assert.ok(Math.abs(fw - ww / 2) < 20, `twice as close: ${now.frame} from ${was.frame}`);
    const pinchedAt = { x: W * 0.7, y: H * 0.75 };
    const want = { x: pinchedAt.x + (wx + ww / 2 - pinchedAt.x) / 2 + W * 0.1, y: pinchedAt.y + (wy + wh / 2 - pinchedAt.y) / 2 };
    assert.ok(Math.abs(fx + fw / 2 - want.x) < 30 && Math.abs(fy + fh / 2 - want.y) < 30,
      `the frame about the pinch, moved with the finger: ${now.frame}, its middle wanted at ${JSON.stringify(want)}`);
    const facePhoto = await where(page, 'face page photo');
    await showsWindow(page, facePhoto, now.frame, 'the face page');

    // Left and come back, then reloaded: the grid and a board draw the window.
    for (const step of ['come back', 'reload']) {
      if (step === 'reload') {
        await page.reload();
        await openPeople(page, cdp);
      } else {
        await tapObject(page, cdp, 'face page back');
        await tapObject(page, cdp, 'pack back');
        await tapObject(page, cdp, 'people back');
        await openPeople(page, cdp);
      }
      await openPack(page, cdp);
      const cell = await where(page, `pack face ${await cellOf(page, face)} photo`);
      await showsWindow(page, cell, now.frame, `the grid after ${step}`, { below: 0.55 });
      // Boards until the face is dealt on one.
      let shown = false;
      for (let round = 0; round < 8 && !shown; round++) {
        if (round > 0) {
          await backToPeople(page, cdp);
          await openPack(page, cdp);
        }
        await tapObject(page, cdp, 'pack play');
        await firstBoardOfPack(page, cdp);
        const board = await settledAnswers(page);
        const q = board.find((a) => a.name === face);
        if (!q) continue;
        await showsWindow(page, q.photo, now.frame, `the board after ${step}`);
        shown = true;
      }
      assert.ok(shown, `${face} is dealt on a board after ${step}`);
      await backToPeople(page, cdp);
    }
    assert.deepEqual(logs.filter((l) => /cannot be drawn|framed again/.test(l)), []);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
