// Refuses a cast the game could not use: wrong counts, names a player could
// confuse or the option button could not show, missing or mis-sized pictures.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

const MAX_NAME = 18;
const MAX_BYTES = 25 * 1024;

function pngSize(file) {
  const head = readFileSync(file).subarray(0, 24);
  if (head.toString('latin1', 1, 4) !== 'PNG' || head.toString('latin1', 12, 16) !== 'IHDR') {
    return null;
  }
  return { w: head.readUInt32BE(16), h: head.readUInt32BE(20) };
}

export function checkCast(poolsDir, counts) {
  const manifest = JSON.parse(readFileSync(join(poolsDir, 'manifest.json'), 'utf8'));
  const problems = [];
  const folded = new Set();
  for (const gender of Object.keys(counts)) {
    const entries = manifest[gender] ?? [];
    if (entries.length !== counts[gender]) {
      problems.push(`${gender}: ${entries.length} entries, want ${counts[gender]}`);
    }
    for (const { name, image } of entries) {
      if (!/^[A-Za-z]+ [A-Za-z]+$/.test(name)) problems.push(`bad name "${name}"`);
      if (name.length > MAX_NAME) problems.push(`name too long "${name}"`);
      const key = name.toLowerCase().replace(/\s+/g, '');
      if (folded.has(key)) problems.push(`duplicate name "${name}"`);
      folded.add(key);
      const file = join(poolsDir, image);
      let size;
      try { size = pngSize(file); } catch { problems.push(`missing ${image}`); continue; }
      if (!size || size.w !== manifest.quarter.w || size.h !== manifest.quarter.h) {
        problems.push(`${image} is not a ${manifest.quarter.w}x${manifest.quarter.h} PNG`);
      }
      if (statSync(file).size > MAX_BYTES) problems.push(`${image} is over ${MAX_BYTES} bytes`);
    }
    const listed = new Set(entries.map((e) => e.image));
    for (const file of readdirSync(join(poolsDir, gender))) {
      if (!listed.has(`${gender}/${file}`)) problems.push(`stray file ${gender}/${file}`);
    }
  }
  return problems;
}
