// Repetition within a list: a recent answer must not give the next level away, no word or
// meaning is worn out, and a level that only inflects an earlier one (nights-knights after
// night-knight) or is built on words derived from an earlier level's (strongly-weakly after
// strong-weak, sickness-illness after sick-ill) is left out of antonyms and synonyms and, in
// homophones, comes far after the pair it repeats.
import { derivedFrom, everydayAntonymLinks, everydaySynsets } from './acceptance.js';
import { sharedSynsets } from './rules.js';

// How many levels of a list may use one word.
export const MAX_USES = 2;
// A word (or a form of it) does not come back within this many levels: the answer of a level
// just played is still on the player's mind.
export const WORD_GAP = 10;
// One level at most rests on one meaning, the synset two synonyms share or the two synsets an
// antonym level opposes: after go-move, move-travel (one synset) only trades a word; after
// broad-narrow, wide-narrow says nothing new.
// How many levels a homophone level that inflects or derives from an earlier one must come
// after it.
export const REPEAT_SPACING = 40;

export const REPEAT_POLICY = { antonyms: 'drop', homophones: 'space', synonyms: 'drop' };
// A level built on words derived from an earlier level's is left out of antonyms and synonyms
// (wisely-foolishly after wise-foolish, sickness-illness after sick-ill) and comes far after it in
// homophones.
export const DERIVED_POLICY = { antonyms: 'drop', homophones: 'space', synonyms: 'drop' };
// A homophone pair comes back in three inflected forms at most, each far from the others
// (rain-reign, rains-reins, raining-reigning, rained-reigned; no more).
export const MAX_INFLECTED_REPEATS = 3;

// The meanings a level rests on, as keys: for synonyms the synsets in which they are everyday
// synonyms, for antonyms the pairs of synsets opposed; homophones rest on none.
export function senseKeys(type, l, sources) {
  if (type === 'homophones') return [];
  if (!sources.senseKeyCache) sources.senseKeyCache = new Map();
  const id = `${type} ${l.given} ${l.answer}`;
  if (!sources.senseKeyCache.has(id)) {
    const keys =
      type === 'synonyms'
        ? everydaySynsets(l.given, l.answer, sources)
        : everydayAntonymLinks(l.given, l.answer, sources).map((k) =>
            [k.fromKey, k.toKey].sort().join('|'),
          );
    sources.senseKeyCache.set(id, [...new Set(keys)]);
  }
  return sources.senseKeyCache.get(id);
}

// The index of the level of `levels` that rests on a meaning `l` rests on, or -1.
function senseSharer(type, l, levels, sources) {
  const keys = new Set(senseKeys(type, l, sources));
  if (keys.size === 0) return -1;
  return levels.findIndex((p) => senseKeys(type, p, sources).some((k) => keys.has(k)));
}

// The index of the level of `levels` that `l` only restates by trading one word for a synonym
// of it, or -1: wide-narrow after broad-narrow, brave-timid after bold-timid, cry-yell after
// scream-cry. The player who has played the first types its word again.
function synonymSwap(type, l, levels, wordnet) {
  if (REPEAT_POLICY[type] !== 'drop') return -1;
  // A word of `l` that is `w` or a form of it (increase, increased).
  const same = (x, w) => meets(formsOf(x, wordnet), formsOf(w, wordnet));
  const synonyms = (x, y) =>
    [...formsOf(x, wordnet)].some((f) => [...formsOf(y, wordnet)].some((g) => f !== g && sharedSynsets(f, g, wordnet).length > 0));
  const swaps = (p) => {
    for (const [kept, traded] of [
      [l.given, l.answer],
      [l.answer, l.given],
    ]) {
      const other = same(p.given, kept) ? p.answer : same(p.answer, kept) ? p.given : null;
      if (other && !same(other, traded) && synonyms(other, traded)) return true;
    }
    return false;
  };
  return levels.findIndex(swaps);
}

// The words a level uses, as counted against MAX_USES: in antonyms and synonyms every form
// (increase, increased), so that one word does not come back in a third level by inflection; in
// homophones the spellings, since an inflected pair may come back, spaced.
function usedWords(type, l, wordnet) {
  if (REPEAT_POLICY[type] !== 'drop') return new Set([l.given, l.answer]);
  return new Set([...formsOf(l.given, wordnet), ...formsOf(l.answer, wordnet)]);
}

// The words `levels` use MAX_USES times or more.
function wornWords(type, levels, wordnet) {
  const counts = new Map();
  for (const l of levels) {
    for (const f of usedWords(type, l, wordnet)) counts.set(f, (counts.get(f) || 0) + 1);
  }
  return new Set([...counts].filter(([, n]) => n >= MAX_USES).map(([f]) => f));
}

// Whether the builder leaves `pair` out, given the levels already chosen: a word (or a form of
// it) already in MAX_USES levels or a meaning a chosen level rests on; in antonyms and synonyms
// a repeat by inflection, derivation or a synonym traded in, or a third pair of three words.
export function dropsRepeat(type, pair, chosen, sources) {
  return repeatReason(type, pair, chosen, sources) !== '';
}

// The kind of repeat for which dropsRepeat leaves `pair` out, or '': the builder prints how many
// pairs each kind leaves out.
export function repeatReason(type, pair, chosen, sources) {
  const { wordnet } = sources;
  const worn = wornWords(type, chosen, wordnet);
  if ([...usedWords(type, pair, wordnet)].some((w) => worn.has(w))) return 'word uses';
  if (senseSharer(type, pair, chosen, sources) >= 0) return 'meaning';
  if (synonymSwap(type, pair, chosen, wordnet) >= 0) return 'synonym traded';
  if (derivedFault(type, pair, chosen, sources)) return 'derived';
  if (REPEAT_POLICY[type] === 'drop') {
    if (chosen.some((c) => inflects(c, pair, wordnet))) return 'inflected';
    return triangleWith(pair, chosen) !== null ? 'triangle' : '';
  }
  return chosen.filter((c) => inflects(c, pair, wordnet)).length > MAX_INFLECTED_REPEATS ? 'inflected' : '';
}

// Why `l`, built on words derived from those of a level in `earlier`, may not be in the list at
// all, or '' (it may then still have to come far after it).
function derivedFault(type, l, earlier, sources) {
  if (DERIVED_POLICY[type] !== 'drop') return '';
  const base = earlier.find((p) => derives(p, l, sources.wordnet));
  return base ? `derives from "${base.given}-${base.answer}" on line ${earlier.indexOf(base) + 1}` : '';
}

// Two levels of `levels` that name, with `l`, the same three words pairwise (just-only,
// only-simply, simply-just; cent-sent, sent-scent, scent-cent): whoever has played two of them
// knows the third. Returns their indices, the later one last, or null.
export function triangleWith(l, levels) {
  const other = (p, w) => (p.given === w ? p.answer : p.answer === w ? p.given : null);
  let found = null;
  levels.forEach((p, i) => {
    const z = other(p, l.given);
    if (z === null || z === l.answer) return;
    levels.forEach((q, k) => {
      if (other(q, l.answer) !== z) return;
      const pair = [Math.min(i, k), Math.max(i, k)];
      if (found === null || pair[1] > found[1]) found = pair;
    });
  });
  return found;
}

// British spellings and the American ones WordNet also knows (patronise, patronize; upwards,
// upward).
const BRITISH_SPELLINGS = [
  [/is(e|ed|es|ing|ation)$/, 'iz$1'],
  [/our(s|ed|ing)?$/, 'or$1'],
  [/tre(s)?$/, 'ter$1'],
  [/ence(s)?$/, 'ense$1'],
  [/wards$/, 'ward'],
];

// Comparatives and superlatives WordNet does not lead back to their word (most-least after
// much-little is the same level).
const IRREGULAR_DEGREES = new Map([
  ['more', ['much', 'many']],
  ['most', ['much', 'many']],
  ['less', ['little']],
  ['least', ['little']],
  ['fewer', ['few']],
  ['fewest', ['few']],
]);

// The word, its WordNet base forms (knights: knights, knight), its irregular degrees and the American spelling of a
// British one, with its base forms (patronise: patronize).
export function formsOf(word, wordnet) {
  if (!wordnet.formsCache) wordnet.formsCache = new Map();
  if (!wordnet.formsCache.has(word)) {
    const forms = new Set([word, ...wordnet.allBaseForms(word), ...(IRREGULAR_DEGREES.get(word) || [])]);
    for (const [british, american] of BRITISH_SPELLINGS) {
      const other = word.replace(british, american);
      if (other === word) continue;
      const bases = wordnet.allBaseForms(other);
      if (bases.length > 0) [other, ...bases].forEach((f) => forms.add(f));
    }
    wordnet.formsCache.set(word, forms);
  }
  return wordnet.formsCache.get(word);
}

function meets(x, y) {
  for (const v of x) if (y.has(v)) return true;
  return false;
}

// True when two levels share a word or a base form of one.
export function shareWord(p, q, wordnet) {
  const qs = [...formsOf(q.given, wordnet), ...formsOf(q.answer, wordnet)];
  const ps = new Set([...formsOf(p.given, wordnet), ...formsOf(p.answer, wordnet)]);
  return qs.some((w) => ps.has(w));
}

// True when one level's two words are only forms of the other level's two (big-large and
// bigger-larger; night-knight and nights-knights), the levels being different pairs.
export function inflects(p, q, wordnet) {
  const [pa, pb] = [formsOf(p.given, wordnet), formsOf(p.answer, wordnet)];
  const [qa, qb] = [formsOf(q.given, wordnet), formsOf(q.answer, wordnet)];
  const same = new Set([p.given, p.answer]);
  if (same.has(q.given) && same.has(q.answer)) return false;
  return (meets(pa, qa) && meets(pb, qb)) || (meets(pa, qb) && meets(pb, qa));
}

// Endings that make a new word of a three-letter one (joy, joyful; sad, sadness).
const SUFFIXES = ['ful', 'ous', 'less', 'ness', 'ly', 'en', 'ity', 'ment', 'ish', 'y'];

// True when the two words begin alike for five letters or more, all but at most two letters of
// the shorter (beauty, beautiful; strength, strengthen), where WordNet has no link.
function sameStem(a, b) {
  let n = 0;
  while (n < a.length && n < b.length && a[n] === b[n]) n++;
  return n >= 5 && n >= Math.min(a.length, b.length) - 2;
}

// True when WordNet names the noun `a` as the attribute the adjective `b` (or a form of it) is a
// value of (strength: strong, weak).
function attributeOf(a, b, wordnet) {
  const formsB = formsOf(b, wordnet);
  for (const x of formsOf(a, wordnet)) {
    for (const key of wordnet.senses(x, 'n')) {
      for (const p of wordnet.synset(key).pointers) {
        if (p.symbol === '=' && wordnet.synset(p.target).lemmas.some((t) => formsB.has(t))) return true;
      }
    }
  }
  return false;
}

// True when the words share a stem (sharesStem: explicit, explicitly; simple, simplicity;
// danger, dangerous) or WordNet names one the attribute the other is a value of (strength,
// strong).
export function related(a, b, wordnet) {
  if (!wordnet.relatedCache) wordnet.relatedCache = new Map();
  const key = a < b ? `${a} ${b}` : `${b} ${a}`;
  if (!wordnet.relatedCache.has(key)) {
    wordnet.relatedCache.set(
      key,
      sharesStem(a, b, wordnet) ||
        attributeOf(a, b, wordnet) ||
        attributeOf(b, a, wordnet),
    );
  }
  return wordnet.relatedCache.get(key);
}

// True when one word is a form of the other, starts with the other, shares its stem, or WordNet
// derives one from the other (dirt, dirty; laugh, laughter): the stems a meaning must not name.
export function sharesStem(a, b, wordnet) {
  if (!wordnet.stemCache) wordnet.stemCache = new Map();
  const key = a < b ? `${a} ${b}` : `${b} ${a}`;
  if (!wordnet.stemCache.has(key)) {
    // One word starting the other (safe, safety; indoor, indoors; joy, joyful) also relates
    // them, where WordNet has no link; not one merely inside the other (cent, scent).
    const inside = (x, y) =>
      y.startsWith(x) && (x.length >= 4 || (x.length === 3 && SUFFIXES.includes(y.slice(3))));
    wordnet.stemCache.set(
      key,
      meets(formsOf(a, wordnet), formsOf(b, wordnet)) ||
        inside(a, b) ||
        inside(b, a) ||
        sameStem(a, b) ||
        derivedFrom(a, b, wordnet) ||
        derivedFrom(b, a, wordnet),
    );
  }
  return wordnet.stemCache.get(key);
}

// True when the levels are different pairs whose words are related one to one (simple-complex
// and simplicity-complexity), without one only inflecting the other.
export function derives(p, q, wordnet) {
  if (inflects(p, q, wordnet)) return false;
  const same = new Set([p.given, p.answer]);
  if (same.has(q.given) && same.has(q.answer)) return false;
  const r = (x, y) => related(x, y, wordnet);
  return (
    (r(p.given, q.given) && r(p.answer, q.answer)) || (r(p.given, q.answer) && r(p.answer, q.given))
  );
}

// Whether `q`, placed `distance` levels after `p`, is too close to it (by inflection or
// derivation; triangles are checked on their own).
function tooClose(p, q, distance, spacing, wordnet) {
  return distance < spacing && (inflects(p, q, wordnet) || derives(p, q, wordnet));
}

// The level among the `gap` levels before line `at` (0-based) that shares a word with `l`.
function recentSharer(levels, at, l, wordnet, gap = WORD_GAP) {
  for (let j = at - 1; j >= Math.max(0, at - gap); j--) {
    if (shareWord(levels[j], l, wordnet)) return j;
  }
  return -1;
}

// Puts ordered levels (easier to harder, the first fixed) into play order: each place takes the
// easiest level left that shares no word with the `gap` levels before it and, when it inflects
// or derives from a level already placed or names the third pair of three words two placed
// levels name, comes at least `spacing` levels after it.
// Of each of `families` ({of(level), spacing}), a level of a family already placed comes at
// least `spacing` levels after the family's last one.
// A family's later levels are easy ones (the list took one level of each family first, the
// easiest families first), so they are mixed in among the first levels of harder families as
// they become free, in proportion to how many of them are left, instead of all at once: no
// stretch of the list is then much easier than the one before it.
// Levels that find no place are left out; the result may be shorter than the input.
export function arrangeLevels(
  levels,
  sources,
  { spacing = REPEAT_SPACING, gap = WORD_GAP, families = [], rationed = null } = {},
) {
  const { wordnet } = sources;
  const [head, ...rest] = levels;
  const placed = [head];
  const pending = rest;
  const lastOfFamily = families.map((f) => new Map([[f.of(head), 0]]));
  const near = (l, at) =>
    families.some((f, k) => lastOfFamily[k].has(f.of(l)) && at - lastOfFamily[k].get(f.of(l)) < f.spacing);
  // A rationed level (an affix antonym) comes at least `rationed.every` levels after the last one
  // and not from line `rationed.from` on.
  let lastRationed = rationed && rationed.is(head) ? 0 : -Infinity;
  const rationedOut = (l, at) => rationed && rationed.is(l) && (at >= rationed.from || at - lastRationed < rationed.every);
  const fits = (l, at) => {
    if (near(l, at) || rationedOut(l, at)) return false;
    if (recentSharer(placed, at, l, wordnet, gap) >= 0) return false;
    if (placed.some((p, j) => tooClose(p, l, at - j, spacing, wordnet))) return false;
    const triangle = triangleWith(l, placed);
    return triangle === null || at - triangle[1] >= spacing;
  };
  // A level of a family already placed (of the first kind of family).
  const isRepeat = (l) => families.length > 0 && lastOfFamily[0].has(families[0].of(l));
  // How far the later levels placed lag behind their share of the places so far.
  let owed = 0;
  while (pending.length > 0) {
    const at = placed.length;
    const nextRepeat = pending.findIndex((l) => isRepeat(l) && fits(l, at));
    const nextFirst = pending.findIndex((l) => !isRepeat(l) && fits(l, at));
    let i = nextRepeat < 0 ? nextFirst : nextFirst < 0 ? nextRepeat : -1;
    if (i < 0 && nextRepeat >= 0) {
      owed += pending.filter(isRepeat).length / pending.length;
      i = owed >= 1 ? nextRepeat : nextFirst;
      if (i === nextRepeat) owed -= 1;
    }
    if (i < 0) break;
    const next = pending.splice(i, 1)[0];
    families.forEach((f, k) => lastOfFamily[k].set(f.of(next), at));
    if (rationed && rationed.is(next)) lastRationed = at;
    placed.push(next);
  }
  return placed;
}

// The repetition faults of a list, as [1-based line, message] pairs.
export function repetitionFaults(type, levels, sources) {
  const { wordnet } = sources;
  const faults = [];
  const uses = new Map();
  levels.forEach((l, i) => {
    const line = i + 1;
    const j = recentSharer(levels, i, l, wordnet);
    if (j >= 0) {
      const p = `"${levels[j].given}-${levels[j].answer}" on line ${j + 1}`;
      faults.push([line, `shares a word with ${p}, less than ${WORD_GAP + 1} levels before`]);
    }
    const k = senseSharer(type, l, levels.slice(0, i), sources);
    if (k >= 0) {
      faults.push([line, `rests on the meaning of "${levels[k].given}-${levels[k].answer}" on line ${k + 1}`]);
    }
    const swap = synonymSwap(type, l, levels.slice(0, i), wordnet);
    if (swap >= 0) {
      const p = `"${levels[swap].given}-${levels[swap].answer}" on line ${swap + 1}`;
      faults.push([line, `only trades a word of ${p} for a synonym`]);
    }
    for (const w of usedWords(type, l, wordnet)) {
      const n = (uses.get(w) || 0) + 1;
      uses.set(w, n);
      if (n > MAX_USES) faults.push([line, `"${w}" (or a form of it) is in more than ${MAX_USES} levels`]);
    }
    const triangle = triangleWith(l, levels.slice(0, i));
    if (triangle !== null) {
      const p = `lines ${triangle[0] + 1} and ${triangle[1] + 1}`;
      if (REPEAT_POLICY[type] === 'drop') faults.push([line, `its two words are paired on ${p}`]);
      else if (i - triangle[1] < REPEAT_SPACING) {
        faults.push([line, `its two words are paired on ${p}, less than ${REPEAT_SPACING} levels before`]);
      }
    }
    const derived = derivedFault(type, l, levels.slice(0, i), sources);
    if (derived) faults.push([line, derived]);
    for (let j = 0; j < i; j++) {
      if (!derived && i - j < REPEAT_SPACING && derives(levels[j], l, wordnet)) {
        const p = `"${levels[j].given}-${levels[j].answer}" on line ${j + 1}`;
        faults.push([line, `derives from ${p}, less than ${REPEAT_SPACING} levels before`]);
      }
      if (!inflects(levels[j], l, wordnet)) continue;
      const p = `"${levels[j].given}-${levels[j].answer}" on line ${j + 1}`;
      if (REPEAT_POLICY[type] === 'drop') faults.push([line, `only inflects ${p}`]);
      else if (levels.slice(0, i).filter((q) => inflects(q, l, wordnet)).length > MAX_INFLECTED_REPEATS) {
        faults.push([line, `inflects more than ${MAX_INFLECTED_REPEATS} earlier level`]);
      }
      else if (i - j < REPEAT_SPACING) {
        faults.push([line, `inflects ${p}, less than ${REPEAT_SPACING} levels before`]);
      }
    }
  });
  return faults;
}

// The figures the builder prints for a list: levels sharing a word with the one before and with
// one of the WORD_GAP before, the most uses of one word, and every word or inflected pair that comes back, with the distance.
export function repetitionFigures(levels, wordnet) {
  let adjacent = 0;
  let recent = 0;
  const at = new Map();
  const repeats = [];
  levels.forEach((l, i) => {
    if (i > 0 && shareWord(levels[i - 1], l, wordnet)) adjacent++;
    if (recentSharer(levels, i, l, wordnet) >= 0) recent++;
    for (const w of [l.given, l.answer]) {
      if (at.has(w)) repeats.push(`${w} ${at.get(w).map((j) => i - j).join(',')}`);
      at.set(w, [...(at.get(w) || []), i]);
    }
    for (let j = 0; j < i; j++) {
      if (inflects(levels[j], l, wordnet) || derives(levels[j], l, wordnet)) {
        repeats.push(`${levels[j].given}-${levels[j].answer}>${l.given}-${l.answer} ${i - j}`);
      }
    }
  });
  const mostUses = Math.max(...[...at.values()].map((v) => v.length));
  return { adjacent, recent, mostUses, repeats };
}
