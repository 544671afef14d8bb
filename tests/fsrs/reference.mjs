// Writes the table that tests/fsrs_table_test.cpp replays through the game's
// scheduler: review sequences (mixed grades, gaps from a minute to months)
// run through ts-fsrs, the reference FSRS-6 implementation.
//
//   tools/node_modules.sh tests/fsrs build/fsrs-ref
//   NODE_PATH=build/fsrs-ref/node_modules node tests/fsrs/reference.mjs > tests/fixtures/fsrs_reference.txt
//
// Days turn over at midnight UTC here; a review on the same day as the one
// before it takes the short-term path (elapsed 0 for the reference).
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(path.resolve(process.env.NODE_PATH || '.', 'x.js'));
const { FSRSAlgorithm, generatorParameters } = require('ts-fsrs');
const version = JSON.parse(fs.readFileSync(path.resolve(process.env.NODE_PATH || '.', 'ts-fsrs/package.json'))).version;

const DAY = 86400;
const MIN = 60, HOUR = 3600;

// A small seeded generator, so the table is the same at every run.
let seed = 20270103;
function rnd() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
function pick(list) { return list[Math.floor(rnd() * list.length)]; }

const gaps = [MIN, 10 * MIN, 25 * MIN, 2 * HOUR, 7 * HOUR, 13 * HOUR, DAY, 1.5 * DAY, 3 * DAY, 6 * DAY,
  11 * DAY, 20 * DAY, 45 * DAY, 90 * DAY, 200 * DAY];
const sequences = [
  // By hand: the paths a player takes most.
  { retention: 0.9, steps: [[0, 3], [2 * DAY, 3], [6 * DAY, 3], [15 * DAY, 3], [40 * DAY, 3], [100 * DAY, 3]] },
  { retention: 0.9, steps: [[0, 1], [MIN, 1], [10 * MIN, 3], [DAY, 3], [3 * DAY, 3]] },
  { retention: 0.9, steps: [[0, 4], [5 * DAY, 4], [30 * DAY, 4], [180 * DAY, 1], [10 * MIN, 3], [2 * DAY, 3]] },
  { retention: 0.9, steps: [[0, 2], [HOUR, 2], [DAY, 2], [2 * DAY, 2], [4 * DAY, 2]] },
  { retention: 0.7, steps: [[0, 3], [3 * DAY, 3], [12 * DAY, 1], [5 * MIN, 1], [20 * MIN, 3], [DAY, 4], [60 * DAY, 3]] },
  { retention: 0.97, steps: [[0, 3], [DAY, 3], [DAY, 2], [2 * DAY, 3], [3 * DAY, 1], [DAY, 3]] },
];
// Drawn: mixed grades (fewer "Again" and "Easy" than "Good", as players do).
for (let n = 0; n < 24; n++) {
  const steps = [[0, pick([1, 2, 3, 3, 4])]];
  const len = 4 + Math.floor(rnd() * 9);
  for (let k = 1; k < len; k++) steps.push([pick(gaps) + Math.floor(rnd() * 600), pick([1, 2, 3, 3, 3, 4])]);
  sequences.push({ retention: pick([0.7, 0.8, 0.85, 0.9, 0.9, 0.95, 0.97]), steps });
}

const out = [`# FSRS-6 reference table: ts-fsrs ${version}, default weights, no fuzz; made by tests/fsrs/reference.mjs`,
  '# seq RETENTION, then step TIME GRADE R_BEFORE STABILITY DIFFICULTY INTERVAL_DAYS WHOLE_DAYS'];
const start = 1767225600 + 9 * HOUR;  // a morning
sequences.forEach((sq) => {
  const algo = new FSRSAlgorithm(generatorParameters({ request_retention: sq.retention, enable_fuzz: false }));
  out.push(`seq ${sq.retention}`);
  let t = start, last = null, state = null;
  for (const [gap, grade] of sq.steps) {
    t += gap;
    let r = 0, elapsed = 0;
    if (state) {
      const days = (t - last) / DAY;
      const same = Math.floor(t / DAY) === Math.floor(last / DAY);
      r = algo.forgetting_curve(days, state.stability);
      elapsed = same ? 0 : days;
    }
    state = algo.next_state(state, elapsed, grade);
    const interval = state.stability * algo.interval_modifier;
    const whole = algo.next_interval(state.stability, elapsed);
    out.push(`step ${t} ${grade} ${r} ${state.stability} ${state.difficulty} ${interval} ${whole}`);
    last = t;
  }
});
console.log(out.join('\n'));
