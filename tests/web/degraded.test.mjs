// The web build where things are not as usual: a browser that refuses to
// store anything, and a picture pack of one's own given by ?pack=.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, symlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { open, until, state, tapObject, settledAnswers, webRoot } from './harness.mjs';

const atMenu = (page) => until(page, () => window.fourfaces && window.fourfaces.ready() &&
  window.fourfaces.state().shown.m1, null, { what: 'the main menu' });

// Brightness of the canvas where the storage notice sits (canvas 360, 1088).
const noticeSpot = (page) => page.evaluate(() => {
  const c = document.getElementById('game');
  const v = window.FFWeb.view();
  const px = c.getContext('2d').getImageData(Math.round(v.x + 360 * v.s), Math.round(v.y + 1088 * v.s), 1, 1).data;
  return (px[0] + px[1] + px[2]) / 3;
});

test('storage refused: the game says so once and plays on in memory', { timeout: 60000 }, async () => {
  const b = await open({
    initScript: () => {
      Storage.prototype.setItem = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    },
  });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const timing = await page.evaluate(() => window.fourfaces.timing());
    assert.equal(timing.storeRefused, true);
    assert.ok(await noticeSpot(page) < 90, 'the notice darkens the foot of the menu');
    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null, { what: 'the categories after a tap' });
    assert.ok((await state(page)).store.backbn === 1, 'the store still works in memory');
    // Shown once: gone after its few seconds, and it does not come back.
    await until(page, () => window.fourfaces.timing().frames > 0, null);
    await new Promise((r) => setTimeout(r, 6500));
    assert.ok(await noticeSpot(page) > 150, 'the notice has gone');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('?pack= deals the names and pictures of another pack', { timeout: 60000 }, async () => {
  // A pack of the sample pictures under other names.
  const pack = mkdtempSync(join(tmpdir(), 'fourfaces-pack-'));
  const pools = join(webRoot, 'content/pools');
  const manifest = JSON.parse(readFileSync(join(pools, 'manifest.json'), 'utf8'));
  for (const pool of ['male', 'female']) {
    manifest[pool] = manifest[pool].map((e) => {
      mkdirSync(join(pack, dirname(e.image)), { recursive: true });
      symlinkSync(join(pools, e.image), join(pack, e.image));
      return { ...e, name: `Pack ${e.name}` };
    });
  }
  writeFileSync(join(pack, 'manifest.json'), JSON.stringify(manifest));
  const b = await open({
    mounts: { 'packs/test': pack },
    // Room for the pictures' entries after the many small signature fetches.
    initScript: () => performance.setResourceTimingBufferSize(2000),
  });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?pack=packs/test&seed=7`);
    await atMenu(page);
    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null);
    await tapObject(page, cdp, 'category men');
    await until(page, () => window.fourfaces.state().shown.m3, null);
    await tapObject(page, cdp, 'tier 1');
    const board = await settledAnswers(page);
    for (const q of board) assert.match(q.name, /^Pack /, 'names come from the pack');
    // The pictures are the pack's files, drawn once the browser has them.
    const loaded = await until(page, () => {
      const urls = performance.getEntriesByType('resource')
        .filter((e) => e.initiatorType === 'img').map((e) => e.name);
      return urls.filter((u) => u.includes('/packs/test/male/')).length >= 4 ? urls : null;
    }, null, { what: 'the pack pictures to load' });
    assert.ok(loaded.length > 0);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pack, { recursive: true, force: true });
  }
});

test('links open in a new tab; sharing without a share sheet copies the text', { timeout: 60000 }, async () => {
  // No page leaves this machine: the tab and the clipboard are recorded.
  const b = await open({
    initScript: () => {
      window.__opened = [];
      window.open = (url, target) => { window.__opened.push([url, target]); return {}; };
      Object.defineProperty(Navigator.prototype, 'share', { value: undefined, configurable: true });
      window.__copied = [];
      Object.defineProperty(Navigator.prototype, 'clipboard', {
        configurable: true,
        get: () => ({ writeText: (t) => { window.__copied.push(t); return Promise.resolve(); } }),
      });
    },
  });
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const links = JSON.parse(readFileSync(join(webRoot, 'content/config/links.json'), 'utf8'));
    await tapObject(page, cdp, 'share btn');
    const copied = await until(page, () => window.__copied.length && window.__copied, null, { what: 'a copy' });
    assert.deepEqual(copied, [links.body]);
    await until(page, () => !document.getElementById('toast').hidden, null, { what: 'the copied notice' });
    await tapObject(page, cdp, 'social btn');
    await until(page, () => window.fourfaces.where('link website').shown, null, { what: 'the social panel' });
    await tapObject(page, cdp, 'link website');
    const opened = await until(page, () => window.__opened.length && window.__opened, null, { what: 'a new tab' });
    assert.deepEqual(opened, [[links.website, '_blank']]);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});

test('a pack that cannot serve: the page names the problem instead of playing', { timeout: 60000 }, async () => {
  const pack = mkdtempSync(join(tmpdir(), 'fourfaces-badpack-'));
  writeFileSync(join(pack, 'manifest.json'), JSON.stringify({ format: 'fourfaces-pack', version: 1, male: [] }));
  const b = await open({ mounts: { 'packs/bad': pack } });
  try {
    const { page, url } = b;
    await page.goto(`${url}?pack=packs/bad`);
    await page.waitForSelector('#failure', { state: 'visible', timeout: 10000 });
    const message = await page.textContent('#failure .message');
    assert.match(message, /manifest\.json: no "female" list/);
    assert.equal(await page.isVisible('#game'), false);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pack, { recursive: true, force: true });
  }
});
