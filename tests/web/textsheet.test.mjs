// A line typed on a phone counts letters as a reader does, as the game
// does: a name of 40 letters whose accents are combining marks goes in
// whole, a 41st letter is not taken but one more mark on the last letter
// is, and a pack's title stops at 32 letters. What is kept is what the
// field showed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { tapObject, until, where, webRoot } from './harness.mjs';
import { photos, peopleScreen, pickPhotos, followBuild, openPack } from './people.mjs';

const nfc = (s) => s.normalize('NFC');

test('a typed line counts letters, not code units: 40 for a name, 32 for a title', { timeout: 180000 }, async () => {
  const shots = photos(6);
  const b = await peopleScreen(3);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, shots.files);
    const seen = await followBuild(page);
    assert.match(seen[seen.length - 1], /is ready/, seen.join(' | '));
    await openPack(page, cdp);
    await tapObject(page, cdp, 'pack face 1');
    await until(page, () => window.fourfaces.where('people face').shown, null, { what: 'the face page' });

    // Ten words of three letters, each middle one an e with three marks:
    // 40 letters in 70 UTF-16 units.
    const name = Array(10).fill('Ke\u0302\u0301\u0323t').join(' ') + 'a';
    assert.equal(name.length, 70);
    await tapObject(page, cdp, 'face page rename');
    const field = await page.waitForSelector('#asktext input');
    const note = () => page.evaluate(() => {
      const n = document.querySelector('#asktext [data-count]');
      return n && !n.hidden ? n.textContent : '';
    });
    assert.equal(await note(), '', 'no count far from the limit');
    await field.fill(Array(8).fill('Ke\u0302\u0301\u0323t').join(' ') + ' Ke');
    assert.equal(await note(), '34 of 40 letters', 'the letters are counted near the limit');
    await field.fill(name);
    assert.equal(await field.evaluate((e) => e.value), name, 'the 40 letters are all in the field');
    assert.equal(await note(), '40 of 40 letters: 40 letters at most');
    await page.keyboard.type('x');
    assert.equal(await field.evaluate((e) => e.value), name, 'a 41st letter is not taken');
    assert.equal(await note(), '40 letters at most: that letter was not taken', 'the refusal is said');
    assert.match(await field.evaluate((e) => e.style.outline), /solid/, 'the field shows the refusal');
    await page.screenshot({ path: join(webRoot, 'textsheet-refused.png') });
    await page.keyboard.type('\u0300');
    assert.equal(await field.evaluate((e) => e.value), name + '\u0300', 'a mark on the last letter is');
    await page.keyboard.press('Enter');
    await until(page, (n) => window.fourfaces.where('face page name').text === n, nfc(name + '\u0300'),
      { what: 'the name kept whole' });

    // A title: 33 letters of three code units each, kept to 32.
    const title = 'a\u0301\u0323'.repeat(33);
    await tapObject(page, cdp, 'face page back');
    await tapObject(page, cdp, 'pack back');
    await tapObject(page, cdp, 'people rename');
    const line = await page.waitForSelector('#asktext input');
    await line.fill(title);
    assert.equal(await line.evaluate((e) => e.value), title.slice(0, 96), 'the title stops at 32 letters');
    await page.keyboard.press('Enter');
    await until(page, (t) => window.fourfaces.where('people row 1 title').text === t, nfc(title.slice(0, 96)),
      { what: 'the title kept whole' });
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(shots.dir, { recursive: true, force: true });
  }
});
