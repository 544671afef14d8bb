// The page around the game: links and sharing leave through the browser, and
// a web app manifest with icons lets it go on the home screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { open, until, tapObject, webRoot, atMenu } from './harness.mjs';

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

test('the page carries a web app manifest with its icons, for the home screen', { timeout: 60000 }, async () => {
  const b = await open();
  try {
    const { page, cdp, url } = b;
    await page.goto(url);
    await atMenu(page);
    const m = await cdp.send('Page.getAppManifest');
    assert.deepEqual(m.errors, [], 'the manifest parses cleanly');
    const manifest = JSON.parse(m.data);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    const sizes = manifest.icons.map((i) => i.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'));
    for (const icon of manifest.icons) {
      const r = await page.request.get(new URL(icon.src, url).href);
      assert.equal(r.status(), 200, icon.src);
      assert.equal(r.headers()['content-type'], 'image/png');
      const png = await r.body();
      assert.equal(png.readUInt32BE(16), Number(icon.sizes.split('x')[0]), `${icon.src} is ${icon.sizes}`);
    }
  } finally {
    await b.close();
  }
});
