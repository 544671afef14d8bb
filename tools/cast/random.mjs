// Deterministic pseudo-random numbers keyed by text, so every pick the cast
// makes follows from a person's name and nothing else (no clock, no Math.random).
import { createHash } from 'node:crypto';

export function makeRandom(seedText) {
  let state = createHash('sha256').update(seedText).digest().readUInt32LE(0) || 1;
  // mulberry32: tiny, well-mixed, and identical on every platform.
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (percent) => next() * 100 < percent,
  };
}
