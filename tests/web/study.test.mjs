// Study on a phone of 360 x 800: a pack built from picked photos, its study
// screen (due faces, learned, the chart of 30 days), recall with names typed
// on the phone's keyboard (a right one, a slip, a wrong one, "I don't
// know"), the right name after each, and the screen changed after them.
// FF_SHOTS=DIR keeps screenshots of recall and the study screen there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rmSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { until, tapObject, where, nextFrame } from './harness.mjs';
import { photos, pickPhotos, followBuild, peopleScreen } from './people.mjs';

const text = async (page, name) => ((await where(page, name)) || {}).text || '';
const shots = process.env.FF_SHOTS;
const shot = async (page, name) => {
  if (!shots) return;
  mkdirSync(shots, { recursive: true });
  await nextFrame(page, 3);
  await page.screenshot({ path: join(shots, name) });
};

// The face the card shows, by its picture's name.
const face = async (page) => {
  await until(page, () => !!document.querySelector('#askanswer input'), null, { what: 'the answer field' });
  const r = await where(page, 'study card face');
  assert.ok(r && r.shown && r.sprite, `a face is shown: ${JSON.stringify(r)}`);
  return r.sprite;
};

// Taps the field as a finger would, types on the keyboard it brings, and
// sends it with the keyboard's own key.
async function typeAnswer(page, typed) {
  await page.tap('#askanswer input');
  await page.keyboard.type(typed, { delay: 5 });
  await page.keyboard.press('Enter');
}

const result = (page) => until(page, () => {
  const r = window.fourfaces.where('study card result');
  return r && r.text ? r.text : null;
}, null, { what: 'the right name' });

test('recall on a phone: typed names judged, the right name after each, the study screen moved on', { timeout: 300000 }, async () => {
  const pics = photos(8);
  const b = await peopleScreen(5);
  try {
    const { page, cdp } = b;
    await pickPhotos(page, cdp, pics.files);
    assert.match((await followBuild(page)).pop(), /is ready/);
    await tapObject(page, cdp, 'people study');
    await until(page, () => window.fourfaces.where('study').shown, null, { what: 'the study screen', timeout: 15000 });
    assert.equal(await text(page, 'study learned'), 'Learned 0 of 8');
    const dueBefore = await text(page, 'study due');
    assert.equal(dueBefore, '8 new faces to learn');
    const barBefore = (await where(page, 'study bar 30')).h;

    await tapObject(page, cdp, 'study recall');
    const names = [];
    // Right, at once: "Easy".
    let name = await face(page);
    names.push(name);
    await shot(page, 'web-study-recall.png');
    const field = await page.$('#askanswer input');
    const box = await field.boundingBox();
    const pic = await where(page, 'study card face');
    assert.ok(box.y >= pic.y + pic.h - 4, `the field is below the face: ${JSON.stringify({ box, pic })}`);
    assert.ok(box.height >= 44, 'the field is big enough to tap');
    await typeAnswer(page, name.toLowerCase());
    assert.equal(await result(page), `Right: ${name}`);
    await shot(page, 'web-study-recall-right.png');

    // A slip: the last letter left out.
    await tapObject(page, cdp, 'study card next');
    name = await face(page);
    names.push(name);
    await typeAnswer(page, name.slice(0, -1));
    assert.equal(await result(page), `Nearly: ${name}`);

    // Wrong: another face's name.
    await tapObject(page, cdp, 'study card next');
    name = await face(page);
    names.push(name);
    const other = names.find((n) => n !== name) || 'Someone Else';
    await typeAnswer(page, other);
    assert.equal(await result(page), `It is ${name}`);
    await shot(page, 'web-study-recall-wrong.png');

    // "I don't know", from the sheet's own button.
    await tapObject(page, cdp, 'study card next');
    name = await face(page);
    await page.tap('#askanswer [data-act=dunno]');
    assert.equal(await result(page), `It is ${name}`);
    assert.equal(await page.$('#askanswer'), null, 'the field is gone once answered');

    await tapObject(page, cdp, 'study card done');
    await until(page, () => window.fourfaces.where('study').shown, null, { what: 'the study screen again' });
    const dueAfter = await text(page, 'study due');
    assert.notEqual(dueAfter, dueBefore, 'faces missed are due again today');
    assert.match(dueAfter, /[1-9]\d* (due later )?today$/, "faces missed are due today");
    assert.ok((await where(page, 'study bar 30')).h > barBefore + 1, 'the face named at once is learned today');
    assert.equal(await text(page, 'study missed title'), 'Most missed');
    await shot(page, 'web-study-progress.png');
    assert.deepEqual(b.problems, []);
  } finally {
    await b.close();
    rmSync(pics.dir, { recursive: true, force: true });
  }
});
