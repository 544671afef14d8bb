// What each cast member looks like, chosen from their name. The part lists
// keep only the friendly expressions of the Lorelei style and split its
// hairstyles and brows so men and women read apart at a glance.
import { makeRandom } from './random.mjs';

const v = (...numbers) => numbers.map((n) => `variant${String(n).padStart(2, '0')}`);

const PARTS = {
  male: {
    hair: v(1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 20, 22, 25, 27, 28, 34, 36, 39, 43, 44, 47),
    eyebrows: v(1, 2, 3, 10, 12),
    eyes: v(2, 4, 6, 9, 10, 13, 14, 16, 21, 24),
    beardChance: 30,
    earringsChance: 4,
    flowersChance: 0,
    glassesChance: 16,
    frecklesChance: 10,
    mouthColor: ['1b1b1b'],
  },
  female: {
    hair: v(10, 13, 14, 15, 16, 17, 18, 19, 21, 23, 24, 26, 29, 30, 31, 32, 33, 35,
      37, 38, 40, 41, 42, 45, 46, 48),
    eyebrows: v(2, 5, 7, 9, 11),
    eyes: v(2, 4, 6, 8, 10, 11, 12, 20, 21, 23, 24),
    beardChance: 0,
    earringsChance: 45,
    flowersChance: 8,
    glassesChance: 12,
    frecklesChance: 12,
    mouthColor: ['b4414f', 'a83a5a', 'c0504d', '9c3b3b'],
  },
};

const SHARED = {
  head: v(1, 2, 3, 4),
  nose: v(1, 2, 3, 4, 5, 6),
  mouth: ['happy01', 'happy02', 'happy03', 'happy04', 'happy05', 'happy06', 'happy08', 'happy13'],
  glasses: v(1, 3, 4, 5), // 2 is sunglasses, which hide the eyes
};

const SKIN = ['fbe3d0', 'f5cfb0', 'edbb95', 'e0a67c', 'cf9063', 'b97a4e', 'a0643c',
  '86512f', '6c4026', '53311e'];

// Hair colour, the brow colour that suits it, and how common it is: dark
// shades lead, as in any crowd, with a few grey and dyed heads for variety.
const HAIR_TABLE = [
  ['1e1814', '1e1814', 4], ['3a2518', '2a1a10', 4], ['5a3825', '3a2518', 3],
  ['7a4a2a', '4e2f1a', 3], ['8e3b22', '5e2716', 2], ['c2602f', '8a4020', 2],
  ['9a6b45', '5e4028', 2], ['b98a4e', '6e5030', 2], ['e0b46a', '8a6a3a', 2],
  ['efdba6', '9a8460', 1], ['8f8f8f', '4a4a4a', 1], ['cfcfcf', '7a7a7a', 1],
  ['6a3d7a', '3a2244', 1], ['2f7f86', '1e4a4e', 1],
];
const HAIR = HAIR_TABLE.flatMap(([hair, brow, weight]) => Array(weight).fill([hair, brow]));
const DYED = new Set(['6a3d7a', '2f7f86']);

const BACKGROUND = ['ffd8d6', 'ffe2c2', 'fff0b3', 'e3f4c5', 'c9ecd9', 'c4e8ee', 'cfe0fb',
  'dcd5fb', 'f1d6f5', 'fbd3e6', 'e9e2d4', 'd5e6dd', 'bfd7ea', 'f6d5b8', 'e6efc0', 'd9d9f2'];

const EARRINGS = ['d8a93b', 'b8c0c8', '2b2b2b'];
const FLOWERS = ['ffffff', 'f2a7c0', 'fff0a0'];

const rgb = (hex) => [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
const distance = (a, b) => Math.hypot(...rgb(a).map((c, i) => c - rgb(b)[i]));

// Hair too close to the skin tone melts into the face and the hairstyle,
// the strongest cue for telling people apart, is lost.
const MIN_HAIR_CONTRAST = 45;

function roll(parts, random) {
  const skinColor = random.pick(SKIN);
  const [hairColor, browColor] = random.pick(
    HAIR.filter(([hair]) => distance(hair, skinColor) >= MIN_HAIR_CONTRAST));
  const pick1 = (list) => [random.pick(list)];
  return {
    hair: pick1(parts.hair),
    hairColor: [hairColor],
    eyebrows: pick1(parts.eyebrows),
    eyebrowsColor: [browColor],
    eyes: pick1(parts.eyes),
    head: pick1(SHARED.head),
    nose: pick1(SHARED.nose),
    mouth: pick1(SHARED.mouth),
    mouthColor: pick1(parts.mouthColor),
    skinColor: [skinColor],
    backgroundColor: pick1(BACKGROUND),
    beard: pick1(v(1, 2)),
    // A dyed beard reads as a costume, not a person.
    beardProbability: random.chance(parts.beardChance) && !DYED.has(hairColor) ? 100 : 0,
    glasses: pick1(SHARED.glasses),
    glassesColor: ['1b1b1b'],
    glassesProbability: random.chance(parts.glassesChance) ? 100 : 0,
    earrings: pick1(v(1, 2, 3)),
    earringsColor: pick1(EARRINGS),
    earringsProbability: random.chance(parts.earringsChance) ? 100 : 0,
    hairAccessories: ['flowers'],
    hairAccessoriesColor: pick1(FLOWERS),
    hairAccessoriesProbability: random.chance(parts.flowersChance) ? 100 : 0,
    freckles: ['variant01'],
    frecklesColor: ['a0522d'],
    frecklesProbability: random.chance(parts.frecklesChance) ? 100 : 0,
  };
}

// Same hairstyle in the same colour is what makes two faces look alike, so a
// person whose roll repeats an earlier one rolls again (salted, still fixed).
export function castLooks(gender, names) {
  const parts = PARTS[gender];
  const seen = new Set();
  return names.map((name) => {
    for (let attempt = 0; attempt < 1000; attempt++) {
      const look = roll(parts, makeRandom(`${gender}|${name}|${attempt}`));
      const key = `${look.hair}|${look.hairColor}`;
      if (!seen.has(key)) {
        seen.add(key);
        return { ...look, seed: name };
      }
    }
    throw new Error(`no distinct look left for ${name}`);
  });
}
