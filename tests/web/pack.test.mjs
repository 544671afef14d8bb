// ?pack= plays a picture pack of one's own: its names and its pictures.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, symlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { open, until, tapObject, settledAnswers, webRoot, atMenu, where } from './harness.mjs';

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

test('?pack= plays a small pack of one group: only "everyone", under its title', { timeout: 60000 }, async () => {
  const pack = mkdtempSync(join(tmpdir(), 'fourfaces-pack-'));
  const pools = join(webRoot, 'content/pools');
  const sample = JSON.parse(readFileSync(join(pools, 'manifest.json'), 'utf8'));
  mkdirSync(join(pack, 'everyone'));
  const everyone = sample.male.slice(0, 25).map((e, i) => {
    const image = `everyone/pupil-${i}.png`;
    symlinkSync(join(pools, e.image), join(pack, image));
    return { name: `Pupil ${i}`, image };
  });
  writeFileSync(join(pack, 'manifest.json'),
    JSON.stringify({ format: 'fourfaces-pack', version: 1, name: 'class', title: 'Class 4B', everyone }));
  const b = await open({ mounts: { 'packs/one': pack } });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?pack=packs/one&seed=3`);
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
