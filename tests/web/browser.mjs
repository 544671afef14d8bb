// Playwright's Chromium driver, from the npm folder `make test` installs into
// the build (FF_NODE_MODULES, by default build/node/node_modules): the tests
// never install anything, and nothing is installed into the source tree.
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const modules = resolve(process.env.FF_NODE_MODULES || join(here, '../../build/node/node_modules'));
if (!existsSync(join(modules, 'playwright-core'))) {
  throw new Error(`playwright-core is not installed in ${modules}: run  tools/node_modules.sh tests/web ${dirname(modules)}`);
}
const require = createRequire(join(modules, 'noop.js'));
export const { chromium } = require('playwright-core');
