// Damaged content on the page: the page shows the same one line that the
// headless driver gives for the same content, instead of the game, before
// any scene has shown, and nothing of it is found later in play.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { open } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const make = join(root, 'tests/fixtures/damage/make.sh');
const sim = process.env.FF_SIM || join(root, 'build/bin/fourfaces-sim');
const cases = execFileSync('bash', [make, 'list'], { encoding: 'utf8' }).trim().split(/\s+/);

for (const name of cases) {
  test(`damaged content (${name}): the page gives the driver's verdict`, { timeout: 60000 }, async () => {
    const dir = mkdtempSync(join(tmpdir(), `fourfaces-${name}-`));
    const content = join(dir, 'content');
    const want = execFileSync('bash', [make, name, content], { encoding: 'utf8' }).trim();
    execFileSync('node', [join(root, 'tools/web/content_index.mjs'), content, join(content, 'index.json')]);
    const run = spawnSync(sim, ['--splash', '--content', content], { input: 'seconds 1\n', encoding: 'utf8' });
    assert.equal(run.status, 3, run.stderr);
    // The page's content folder is /content: the same line, file names and all.
    const driverLine = run.stderr.trim().replace(/^fourfaces-sim: /, '').split(content).join('/content');
    const b = await open({ mounts: { content } });
    try {
      const { page, url } = b;
      await page.goto(url);
      await page.waitForSelector('#failure', { state: 'visible', timeout: 30000 });
      const message = (await page.textContent('#failure .message')).trim();
      assert.ok(message.includes(want), `${message} lacks ${want}`);
      assert.equal(message, driverLine);
      assert.equal(await page.isVisible('#game'), false);
      // The start is taken in steps, and the verdict still comes before any
      // scene: no frame was drawn, so neither the splash nor the menu showed.
      const start = await page.evaluate(() => ({ steps: FFWeb.startSteps.length, ready: window.fourfaces.ready(),
        frames: FFWeb.framesPainted + FFWeb.framesPartial + FFWeb.framesSkipped }));
      assert.deepEqual({ frames: start.frames, ready: start.ready }, { frames: 0, ready: false });
      assert.ok(start.steps > 1, `the start took ${start.steps} step`);
      assert.deepEqual(b.problems, []);
    } finally {
      await b.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
