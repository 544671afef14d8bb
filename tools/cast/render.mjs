// Draws one avatar as a source photo for fourfaces-pack: a square of the
// portrait's own background colour with the head centred in it, sized so that
// the pack's centre crop to the quarter's aspect is exactly the head's height
// and the crop shrinks by 2 to the quarter.
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { createAvatar } from '@dicebear/core';
import * as lorelei from '@dicebear/lorelei';

const run = promisify(execFile);

export const QUARTER = { w: 336, h: 264 };
const SIDE = 2 * QUARTER.w;
const HEAD = 2 * QUARTER.h;

export function sourceSvg(look) {
  const { backgroundColor, ...face } = look;
  const at = (SIDE - HEAD) / 2;
  const avatar = createAvatar(lorelei, face).toString()
    .replace(/^<svg /, `<svg x="${at}" y="${at}" width="${HEAD}" height="${HEAD}" `);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${SIDE}" height="${SIDE}" `
    + `viewBox="0 0 ${SIDE} ${SIDE}">`
    + `<rect width="${SIDE}" height="${SIDE}" fill="#${backgroundColor[0]}"/>${avatar}</svg>`;
}

// workDir holds the SVG; outPng is the source photo.
export async function renderSource(look, workDir, stem, outPng) {
  const svg = join(workDir, `${stem}.svg`);
  await writeFile(svg, sourceSvg(look));
  await run('rsvg-convert', ['--format=png', '--output', outPng, svg]);
}

// Flat vector art loses nothing visible in an 8-bit palette, and the pack's
// photos shrink to a third: squeezes one of the pack's PNGs in place.
export async function squeezePng(png) {
  await run('pngquant', ['--speed', '1', '--strip', '--force', '--output', png, '256', png]);
  await run('optipng', ['-quiet', '-o2', '-strip', 'all', png]);
}
