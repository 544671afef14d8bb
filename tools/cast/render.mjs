// Turns one avatar into the board's quarter-sized PNG: the square portrait
// centred on a full-bleed field of its own background colour, then squeezed
// into an 8-bit palette (flat vector art loses nothing visible there).
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { createAvatar } from '@dicebear/core';
import * as lorelei from '@dicebear/lorelei';

const run = promisify(execFile);

export const QUARTER = { w: 336, h: 264 };

export function quarterSvg(look) {
  const { backgroundColor, ...face } = look;
  const side = QUARTER.h;
  const avatar = createAvatar(lorelei, face).toString()
    .replace(/^<svg /, `<svg x="${(QUARTER.w - side) / 2}" y="0" width="${side}" height="${side}" `);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${QUARTER.w}" height="${QUARTER.h}" `
    + `viewBox="0 0 ${QUARTER.w} ${QUARTER.h}">`
    + `<rect width="${QUARTER.w}" height="${QUARTER.h}" fill="#${backgroundColor[0]}"/>${avatar}</svg>`;
}

// workDir holds the intermediate files; outPng is the finished picture.
export async function renderPng(look, workDir, stem, outPng) {
  const svg = join(workDir, `${stem}.svg`);
  const raw = join(workDir, `${stem}.png`);
  await writeFile(svg, quarterSvg(look));
  await run('rsvg-convert', ['--format=png', '--output', raw, svg]);
  await run('pngquant', ['--speed', '1', '--strip', '--force', '--output', outPng, '256', raw]);
  await run('optipng', ['-quiet', '-o2', '-strip', 'all', outPng]);
}
