// A pack opened with ?pack= starts at the same cost whatever its size: the
// page fetches its manifest and no picture before the menu, and checks each
// picture when a board first draws it. A picture that cannot be drawn is
// named to the player once, and play goes on without it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { open, until, tapObject, settledAnswers, atMenu, drag, centre } from './harness.mjs';
import { makeFetchedPack, startCost } from './fetchedpack.mjs';

// The menu, then "everyone" at four names: the board of a one-group pack.
async function boardOfEveryone(page, cdp) {
  await atMenu(page);
  await tapObject(page, cdp, 'play btn');
  await until(page, () => window.fourfaces.state().shown.m2, null);
  await tapObject(page, cdp, 'category everyone');
  await until(page, () => window.fourfaces.state().shown.m3, null);
  await tapObject(page, cdp, 'tier 1');
}

// The four right names dropped on their photos finish the board.
async function finishBoard(page, cdp, board) {
  const record = await page.evaluate(() => window.fourfaces.state().store.mf1 ?? 1);
  for (const q of board) await drag(page, cdp, centre(q.option), centre(q.photo));
  await until(page, (r) => (window.fourfaces.state().store.mf1 ?? 1) > r, record,
    { what: 'the level record to advance', timeout: 30000 });
}

test('the start of a fetched pack costs one request, for 25 pictures as for 600', { timeout: 120000 }, async () => {
  const small = await startCost(25), big = await startCost(600);
  for (const c of [small, big])
    assert.deepEqual(c.packPaths, ['/fetched/manifest.json'], `${c.pictures} pictures: only the manifest before the menu`);
  assert.ok(big.packBytes < 64 * 1024, `the 600-picture manifest is small (${big.packBytes} bytes)`);

  // The first board of the big pack plays: its pictures come as it draws them.
  const pack = makeFetchedPack(600);
  const b = await open({ mounts: { fetched: pack.dir } });
  try {
    const { page, cdp, url } = b;
    await page.goto(`${url}?pack=fetched&seed=5`);
    await boardOfEveryone(page, cdp);
    const board = await settledAnswers(page);
    for (const q of board) assert.match(q.name, /^Face \d+$/, 'names come from the pack');
    const files = board.map((q) => `/fetched/everyone/face-${q.name.slice(5)}.png`);
    await until(page, (want) => {
      const got = new Set(performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
      return want.every((f) => got.has(f));
    }, files, { what: "the board's pictures to be fetched" });
    await finishBoard(page, cdp, board);
    assert.equal(await page.textContent('#toast'), '', 'no notice for pictures that work');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    pack.remove();
  }
});

test('a picture cut short or not a picture is named once, and play goes on without it', { timeout: 240000 }, async () => {
  const probe = makeFetchedPack(0);
  const whole = readFileSync(probe.sample);
  probe.remove();
  const broken = { 'Cut Short': whole.subarray(0, whole.length >> 1), 'Not A Picture': Buffer.from('<html>gone</html>') };
  const pack = makeFetchedPack(8, broken);
  const b = await open({ mounts: { fetched: pack.dir } });
  const lines = [];
  b.page.on('console', (m) => lines.push(m.text()));
  try {
    const { page, cdp, url } = b;
    // A seed whose first board deals a broken picture (two in ten are): once
    // the board's pictures have all been fetched, the notice has come.
    let toast = '';
    for (let seed = 1; seed <= 12 && !toast; seed++) {
      lines.length = 0;
      await page.goto(`${url}?pack=fetched&seed=${seed}`);
      await boardOfEveryone(page, cdp);
      await until(page, () => {
        const got = new Set(performance.getEntriesByType('resource').map((e) => decodeURIComponent(new URL(e.name).pathname)));
        const a = window.fourfaces.answers();
        return a.length === 4 && a.every((q) => got.has(`/fetched/everyone/${q.name.toLowerCase().replace(/ /g, '-')}.png`));
      }, null, { what: "the board's pictures to be fetched" });
      // A picture left out says so once it has been looked at; a board of
      // good pictures says nothing, so the wait for it ends without a word.
      toast = await until(page, () => document.getElementById('toast').textContent, null,
        { what: 'a notice', timeout: 5000 }).catch(() => '');
    }
    assert.match(toast, /^Photo left out: everyone\/(cut-short\.png is a PNG cut short|not-a-picture\.png is not a PNG or JPEG picture)$/);
    const file = toast.match(/everyone\/[a-z-]+\.png/)[0];
    const named = () => lines.filter((l) => l.includes(`/pack/${file}`) && l.includes('dealt no more'));
    assert.equal(named().length, 1, 'the log names the file');

    // The board is dealt again from pictures that work, and plays on.
    const board = await settledAnswers(page, (a) => a.every((q) => !(q.name in broken)));
    await finishBoard(page, cdp, board);
    const next = await settledAnswers(page, (a) => a.map((q) => q.name).join() !== board.map((q) => q.name).join());
    assert.equal(next.length, 4);
    assert.equal(named().length, 1, 'the picture is named once');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    pack.remove();
  }
});

test('offline, the pack keeps its pictures: they come, and the board plays, once the network is back', { timeout: 120000 }, async () => {
  const pack = makeFetchedPack(12);
  // The page's own fetches going offline: the offline cache, which fills once
  // the menu shows, would answer them past the browser's offline switch.
  const b = await open({ mounts: { fetched: pack.dir }, serviceWorkers: 'block' });
  const lines = [];
  b.page.on('console', (m) => lines.push(m.text()));
  try {
    const { page, cdp, url, context } = b;
    await page.goto(`${url}?pack=fetched&seed=4`);
    await atMenu(page);
    await context.setOffline(true);
    await boardOfEveryone(page, cdp);
    const board = await settledAnswers(page);
    await until(page, () => /^Offline/.test(document.getElementById('toast').textContent), null,
      { what: 'the offline notice' });
    await context.setOffline(false);
    const files = board.map((q) => `/fetched/everyone/face-${q.name.slice(5)}.png`);
    await until(page, (want) => {
      const got = new Set(performance.getEntriesByType('resource')
        .filter((e) => e.responseStatus === 200).map((e) => new URL(e.name).pathname));
      return want.every((f) => got.has(f));
    }, files, { what: "the board's pictures once online" });
    const names = (a) => a.map((q) => q.name).join();
    assert.equal(names(await settledAnswers(page)), names(board), 'the same board, nothing dealt again');
    assert.equal(lines.filter((l) => l.includes('dealt no more')).length, 0, 'no picture was left out');
    await finishBoard(page, cdp, board);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    pack.remove();
  }
});
