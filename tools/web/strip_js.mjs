// Writes the page's script without its comments and indentation, the third
// of its size that the browser downloads for nothing. Every token is kept
// as it stands (strings, templates and regular expressions untouched); what
// lay between two tokens becomes one line break where it held one, so that
// no statement runs into the next, a space where the tokens would otherwise
// merge, and nothing elsewhere.
// Usage: node tools/web/strip_js.mjs IN OUT   (Debian's acorn, NODE_PATH=/usr/share/nodejs)
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const acorn = createRequire(import.meta.url)('acorn');
const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: strip_js.mjs IN OUT');
  process.exit(2);
}
const src = readFileSync(input, 'utf8');
const wordy = /[\w$\\]/;
let out = '', end = 0, last = '';
try {
  for (const t of acorn.tokenizer(src, { ecmaVersion: 2022, sourceType: 'script' })) {
    if (t.type === acorn.tokTypes.eof) break;
    const gap = src.slice(end, t.start), text = src.slice(t.start, t.end);
    if (out && /[\n\r\u2028\u2029]/.test(gap)) out += '\n';
    // Two words, or two signs that would read as one (a + +b, a - -b).
    else if (out && gap && ((wordy.test(last) && wordy.test(text[0])) || (/[+-]/.test(last) && /^[+-]/.test(text)))) out += ' ';
    out += text;
    last = text[text.length - 1];
    end = t.end;
  }
} catch (e) {
  console.error(`${input}: ${e.message}`);
  process.exit(1);
}
// The script written must be the same program: the same syntax tree, token
// for token, but for where each piece sits.
const tree = (code) => JSON.stringify(acorn.parse(code, { ecmaVersion: 2022, sourceType: 'script' }),
  (k, v) => (k === 'start' || k === 'end' ? undefined : v));
try {
  if (tree(out) !== tree(src)) throw new Error('the stripped script parses otherwise');
} catch (e) {
  console.error(`${input}: ${e.message}`);
  process.exit(1);
}
writeFileSync(output, out + '\n');
