// ?pack= plays a picture pack of one's own: its names and its pictures, and
// only from a folder beside the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, symlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { open, until, tapObject, settledAnswers, webRoot, atMenu, where } from './harness.mjs';
import { serve } from '../../tools/web/serve.mjs';

const pools = join(webRoot, 'content/pools');
const sample = JSON.parse(readFileSync(join(pools, 'manifest.json'), 'utf8'));

// A pack of the sample pictures under other names.
function makePack(prefix) {
  const pack = mkdtempSync(join(tmpdir(), 'fourfaces-pack-'));
  const manifest = structuredClone(sample);
  for (const pool of ['male', 'female']) {
    manifest[pool] = manifest[pool].map((e) => {
      mkdirSync(join(pack, dirname(e.image)), { recursive: true });
      symlinkSync(join(pools, e.image), join(pack, e.image));
      return { ...e, name: `${prefix}${e.name}` };
    });
  }
  writeFileSync(join(pack, 'manifest.json'), JSON.stringify(manifest));
  return pack;
}

async function boardOfMen(page, cdp) {
  await atMenu(page);
  await tapObject(page, cdp, 'play btn');
  await until(page, () => window.fourfaces.state().shown.m2, null);
  await tapObject(page, cdp, 'category men');
  await until(page, () => window.fourfaces.state().shown.m3, null);
  await tapObject(page, cdp, 'tier 1');
  return settledAnswers(page);
}

test('?pack= deals the names and pictures of another pack', { timeout: 60000 }, async () => {
  const pack = makePack('Pack ');
  const b = await open({
    mounts: { testpack: pack },
    // Room for every picture's entry, however many boards are dealt.
    initScript: () => performance.setResourceTimingBufferSize(2000),
  });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?pack=testpack&seed=7`);
    const board = await boardOfMen(page, cdp);
    for (const q of board) assert.match(q.name, /^Pack /, 'names come from the pack');
    // The pictures are the pack's files, fetched and checked as the board
    // draws them, and drawn once the browser has them.
    const loaded = await until(page, () => {
      const urls = performance.getEntriesByType('resource')
        .filter((e) => e.initiatorType === 'img' || e.initiatorType === 'fetch').map((e) => e.name);
      return urls.filter((u) => u.includes('/testpack/male/')).length >= 4 ? urls : null;
    }, null, { what: 'the pack pictures to load' });
    assert.ok(loaded.length > 0);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pack, { recursive: true, force: true });
  }
});

test('?pack= opens only a plain folder name beside the game', { timeout: 240000 }, async () => {
  // The game sits at /sub/game/ with a pack beside it; a second pack lies
  // outside its folder at /secret/, and a third on another origin.
  const pack = makePack('Pack ');
  const empty = mkdtempSync(join(tmpdir(), 'fourfaces-root-'));
  const other = await serve({ root: empty, mounts: { pack } });
  const foreign = [];
  other.server.on('request', (req) => foreign.push(req.url));
  const host = new URL(other.url).host;
  const b = await open({ root: empty, mounts: { 'sub/game/testpack': pack, 'sub/game': webRoot, secret: pack } });
  const asked = [];
  b.server.on('request', (req) => asked.push(req.url));
  const crafted = [
    `%20http://${host}/pack`, `%09http://${host}/pack`, `/%09/${host}/pack`, `/%0A/${host}/pack`,
    `http://${host}/pack`, `//${host}/pack`, `%5C%5C${host}%5Cpack`, `javascript:alert(1)`,
    '%2e%2e/%2e%2e/secret', '.%09./.%09./secret', '..%2F..%2Fsecret', 'testpack/../../../secret',
    'testpack%2F..%2F..%2F..%2Fsecret', '..', 'test%00pack', `data:application/json,{}`,
  ];
  try {
    const { page, cdp, url } = b;
    for (const address of crafted) {
      asked.length = 0;
      await page.goto(`${url}sub/game/?pack=${address}&seed=3`);
      await until(page, () => window.fourfaces && window.fourfaces.ready(), null, { what: `the game with ?pack=${address}` });
      const toast = await page.textContent('#toast');
      assert.match(toast, /This pack cannot be opened/, `?pack=${address} says so`);
      assert.deepEqual(foreign, [], `?pack=${address} reached another origin`);
      const outside = asked.filter((u) => !u.startsWith('/sub/game/') || u.startsWith('/sub/game/testpack/'));
      assert.deepEqual(outside, [], `?pack=${address} fetched outside the game's own content`);
    }
    // The last refused address plays the sample cast.
    const board = await boardOfMen(page, cdp);
    const names = new Set(sample.male.map((e) => e.name));
    for (const q of board) assert.ok(names.has(q.name), `${q.name} is of the sample cast`);

    // A plain name beside the game, in a sub-folder, is still the pack.
    asked.length = 0;
    await page.goto(`${url}sub/game/?pack=testpack&seed=3`);
    for (const q of await boardOfMen(page, cdp)) assert.match(q.name, /^Pack /);
    assert.ok(asked.includes('/sub/game/testpack/manifest.json'), 'the manifest came from beside the game');
    assert.equal(await page.textContent('#toast'), '', 'no notice for a pack that opens');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    other.server.close();
    rmSync(pack, { recursive: true, force: true });
    rmSync(empty, { recursive: true, force: true });
  }
});

test('?pack= plays a small pack of one group: only "everyone", under its title', { timeout: 60000 }, async () => {
  const pack = mkdtempSync(join(tmpdir(), 'fourfaces-pack-'));
  mkdirSync(join(pack, 'everyone'));
  const everyone = sample.male.slice(0, 25).map((e, i) => {
    const image = `everyone/pupil-${i}.png`;
    symlinkSync(join(pools, e.image), join(pack, image));
    return { name: `Pupil ${i}`, image };
  });
  writeFileSync(join(pack, 'manifest.json'),
    JSON.stringify({ format: 'fourfaces-pack', version: 1, name: 'class', title: 'Class 4B', everyone }));
  const b = await open({ mounts: { onepack: pack } });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?pack=onepack&seed=3`);
    await atMenu(page);
    await tapObject(page, cdp, 'play btn');
    await until(page, () => window.fourfaces.state().shown.m2, null);
    const shown = async (name) => (await where(page, name)).shown;
    assert.equal(await shown('category men'), false);
    assert.equal(await shown('category women'), false);
    assert.equal(await shown('pack title'), true);
    await tapObject(page, cdp, 'category everyone');
    await until(page, () => window.fourfaces.state().shown.m3, null);
    await tapObject(page, cdp, 'tier 1');
    const board = await settledAnswers(page);
    assert.equal(board.length, 4);
    for (const q of board) assert.match(q.name, /^Pupil \d+$/, 'names come from the pack');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pack, { recursive: true, force: true });
  }
});
