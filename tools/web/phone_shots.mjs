// Screenshots of the web game as phones show it (docs/screenshots/web-*.png):
// a board of six names on screens of every shape (16:9, 360 x 800, 19.5:9,
// 412 x 915, 21:9 and a tablet), a 390 x 844 phone at device scale 3 with a name dragged over a
// photo, and the same phone on its side. Needs a web build (make web-build) and
// playwright-core in build/node (tools/node_modules.sh tests/web build/node).
// Usage: node tools/web/phone_shots.mjs [OUTDIR]
import { join, resolve } from 'node:path';
import { open, atMenu, tapObject, settledAnswers, nextFrame } from '../../tests/web/harness.mjs';

const out = resolve(process.argv[2] || 'docs/screenshots');
const phone = (width, height) => ({ viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

// The board of six names, settled, on each screen's shape.
for (const [file, w, h] of [['web-16x9', 360, 640], ['web-360x800', 360, 800], ['web-19.5x9', 390, 844], ['web-412x915', 412, 915],
  ['web-21x9', 360, 840], ['web-tablet', 768, 1024]]) {
  const s = await open({ device: phone(w, h) });
  try {
    const { page, cdp, url } = s;
    await page.goto(url);
    await atMenu(page);
    for (const name of ['play btn', 'category men', 'tier 3']) await tapObject(page, cdp, name);
    await settledAnswers(page);
    await nextFrame(page, 30);
    await page.screenshot({ path: join(out, `${file}.png`) });
    console.log(`wrote ${join(out, `${file}.png`)}`);
  } finally {
    await s.close();
  }
}

const b = await open({ device: phone(390, 844) });
try {
  const { page, cdp, url } = b;
  await page.goto(url);
  await atMenu(page);
  for (const name of ['play btn', 'category men', 'tier 3']) await tapObject(page, cdp, name);
  const board = await settledAnswers(page);
  const a = board[1];
  // A finger holds a name over its photo: the photo shows it is the target.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.option.cx, y: a.option.cy }] });
  await nextFrame(page, 2);
  for (let i = 1; i <= 10; i++) {
    const u = i / 10;
    const p = { x: a.option.cx + (a.photo.cx - a.option.cx) * u, y: a.option.cy + (a.photo.cy - a.option.cy) * u };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await nextFrame(page);
  }
  await nextFrame(page, 3);
  await page.screenshot({ path: join(out, 'web-phone-drag.png') });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.setViewportSize({ width: 844, height: 390 });
  await nextFrame(page, 5);
  await page.screenshot({ path: join(out, 'web-landscape.png') });
  console.log(`wrote ${join(out, 'web-phone-drag.png')} and ${join(out, 'web-landscape.png')}`);
} finally {
  await b.close();
}
