// Every face of a kept pack is drawn, on every board: after leaving the pack
// and coming back to it, in study, and after a reload with no network.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { tapObject } from './harness.mjs';

import { photos, openPeople, pickPhotos, followBuild, peopleScreen, firstBoardOfPack, allDrawn, openPack, replayPack } from './people.mjs';

test('the faces of a kept pack are drawn after leaving it, in study, and after an offline reload', { timeout: 300000 }, async () => {
  const shots = photos(25);
  const b = await peopleScreen(11);
  const logs = [];
  b.page.on('console', (m) => logs.push(m.text()));
  try {
    const { page, cdp, context } = b;
    await pickPhotos(page, cdp, shots.files);
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /is ready/, seen.join(' | '));
    await tapObject(page, cdp, 'people play');
    await firstBoardOfPack(page, cdp);
    await allDrawn(page, 'the first board');
    for (const mode of ['play', 'study', 'play']) await replayPack(page, cdp, mode);
    await context.setOffline(true);
    await page.reload();
    await openPeople(page, cdp);
    await openPack(page, cdp);
    await tapObject(page, cdp, 'pack study');
    await tapObject(page, cdp, 'study recognise', { timeout: 15000 });
    await firstBoardOfPack(page, cdp);
    await allDrawn(page, 'study after an offline reload');
    assert.deepEqual(logs.filter((l) => /cannot be drawn/.test(l)), []);
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
  }
});
