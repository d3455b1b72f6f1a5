// Repetition within a list: a recent answer must not give the next level away, no word or
// meaning is worn out, and a level that only inflects an earlier one (nights-knights after
// night-knight) or is built on words derived from an earlier level's (strongly-weakly after
// strong-weak, sickness-illness after sick-ill) is left out of antonyms and synonyms and, in
// homophones, comes far after the pair it repeats.
import { derivedFrom, everydayAntonymLinks, everydaySynsets } from './acceptance.js';

// How many levels of a list may use one word.
export const MAX_USES = 2;
// A word (or a form of it) does not come back within this many levels: the answer of a level
// just played is still on the player's mind.
export const WORD_GAP = 10;
// How many levels may rest on one meaning: the synset two synonyms share, or the two synsets an
// antonym level opposes (just-only, only-simply, simply-merely and merely-only are one meaning
// four times; so are big-small, big-little, large-small and large-little).
export const MAX_SENSE_USES = 2;
// How many levels a homophone level that inflects or derives from an earlier one must come
// after it.
export const REPEAT_SPACING = 40;

export const REPEAT_POLICY = { antonyms: 'drop', homophones: 'space', synonyms: 'drop' };
// What becomes of a level built on words derived from an earlier level's: in synonyms it is
// left out (sickness-illness after sick-ill); in antonyms one such level per pair may come, far
// after it, when both its words are common (strongly-weakly after strong-weak; not
// softness-hardness); in homophones it comes far after it.
export const DERIVED_POLICY = { antonyms: 'once', homophones: 'space', synonyms: 'drop' };
// The rank in SUBTLEX both words of a derived antonym level must be within.
export const DERIVED_RANK_LIMIT = 30000;
// A homophone pair comes back in one inflected form at most (rain-reign, then rains-reins, but
// not also raining-reigning).
export const MAX_INFLECTED_REPEATS = 2;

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

// The meaning keys `l` rests on that `levels` already use MAX_SENSE_USES times.
function wornSenses(type, l, levels, sources) {
  const keys = senseKeys(type, l, sources);
  if (keys.length === 0) return [];
  const counts = new Map();
  for (const p of levels) {
    for (const k of senseKeys(type, p, sources)) counts.set(k, (counts.get(k) || 0) + 1);
  }
  return keys.filter((k) => (counts.get(k) || 0) >= MAX_SENSE_USES);
}

// True when `l` rests only on a link through a synonym (big-small, for large-small).
function onlyThroughSynonyms(type, l, sources) {
  if (type !== 'antonyms') return false;
  return !everydayAntonymLinks(l.given, l.answer, sources).some((k) => k.direct);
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
// it) already in MAX_USES levels, a meaning already used MAX_SENSE_USES times, or by a link
// through a synonym that another level already makes directly (lift-lower after raise-lower);
// in antonyms and synonyms a repeat by inflection or derivation, or a third pair of three words.
export function dropsRepeat(type, pair, chosen, sources) {
  const { wordnet } = sources;
  const worn = wornWords(type, chosen, wordnet);
  if ([...usedWords(type, pair, wordnet)].some((w) => worn.has(w))) return true;
  if (wornSenses(type, pair, chosen, sources).length > 0) return true;
  if (onlyThroughSynonyms(type, pair, sources)) {
    const keys = new Set(senseKeys(type, pair, sources));
    if (chosen.some((c) => senseKeys(type, c, sources).some((k) => keys.has(k)))) return true;
  }
  if (derivedFault(type, pair, chosen, sources)) return true;
  if (REPEAT_POLICY[type] === 'drop') {
    return chosen.some((c) => inflects(c, pair, wordnet)) || triangleWith(pair, chosen) !== null;
  }
  return chosen.filter((c) => inflects(c, pair, wordnet)).length > MAX_INFLECTED_REPEATS;
}

// Why `l`, built on words derived from those of a level in `earlier`, may not be in the list at
// all, or '' (it may then still have to come far after it).
function derivedFault(type, l, earlier, sources) {
  const { wordnet, ranks } = sources;
  const bases = earlier.filter((p) => derives(p, l, wordnet));
  if (bases.length === 0 || DERIVED_POLICY[type] === 'space') return '';
  const name = (p) => `"${p.given}-${p.answer}" on line ${earlier.indexOf(p) + 1}`;
  if (DERIVED_POLICY[type] === 'drop') return `derives from ${name(bases[0])}`;
  const rare = [l.given, l.answer].find((w) => !(ranks.get(w) <= DERIVED_RANK_LIMIT));
  if (rare) return `derives from ${name(bases[0])} and "${rare}" is not a common word`;
  for (const base of bases) {
    const other = earlier.find((q) => q !== l && q !== base && derives(base, q, wordnet));
    if (other) return `derives from ${name(base)}, as ${name(other)} already does`;
  }
  return '';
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

// The word, its WordNet base forms (knights: knights, knight) and the American spelling of a
// British one, with its base forms (patronise: patronize).
export function formsOf(word, wordnet) {
  if (!wordnet.formsCache) wordnet.formsCache = new Map();
  if (!wordnet.formsCache.has(word)) {
    const forms = new Set([word, ...wordnet.allBaseForms(word)]);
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

// True when one word is a form of the other, starts with the other, or WordNet derives one from the
// other (explicit, explicitly; simple, simplicity; danger, dangerous).
function related(a, b, wordnet) {
  if (!wordnet.relatedCache) wordnet.relatedCache = new Map();
  const key = a < b ? `${a} ${b}` : `${b} ${a}`;
  if (!wordnet.relatedCache.has(key)) {
    // One word starting the other (safe, safety; indoor, indoors) also relates them, where
    // WordNet has no link; not one merely inside the other (cent, scent).
    const inside = (x, y) => x.length >= 4 && y.startsWith(x);
    wordnet.relatedCache.set(
      key,
      meets(formsOf(a, wordnet), formsOf(b, wordnet)) ||
        inside(a, b) ||
        inside(b, a) ||
        derivedFrom(a, b, wordnet) ||
        derivedFrom(b, a, wordnet),
    );
  }
  return wordnet.relatedCache.get(key);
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

// True when the two levels rest on a meaning in common (shut-open and open-close).
function shareSense(type, p, q, sources) {
  const keys = new Set(senseKeys(type, p, sources));
  return senseKeys(type, q, sources).some((k) => keys.has(k));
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
// or derives from a level already placed, rests on a meaning a placed level rests on, or names the
// third pair of three words two placed levels name, comes at least `spacing` levels after it.
// Levels that find no place are left out; the result may be shorter than the input.
export function arrangeLevels(levels, sources, { type = 'homophones', spacing = REPEAT_SPACING, gap = WORD_GAP } = {}) {
  const { wordnet } = sources;
  const [head, ...rest] = levels;
  const placed = [head];
  const pending = rest;
  const close = (p, l, distance) =>
    distance < spacing && (tooClose(p, l, distance, spacing, wordnet) || shareSense(type, p, l, sources));
  while (pending.length > 0) {
    const at = placed.length;
    const i = pending.findIndex((l) => {
      if (recentSharer(placed, at, l, wordnet, gap) >= 0) return false;
      if (placed.some((p, j) => close(p, l, at - j))) return false;
      const triangle = triangleWith(l, placed);
      return triangle === null || at - triangle[1] >= spacing;
    });
    if (i < 0) break;
    placed.push(pending.splice(i, 1)[0]);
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
    if (wornSenses(type, l, levels.slice(0, i), sources).length > 0) {
      faults.push([line, `rests on a meaning that ${MAX_SENSE_USES} earlier levels use`]);
    }
    for (let j = Math.max(0, i - REPEAT_SPACING + 1); j < i; j++) {
      if (shareSense(type, levels[j], l, sources)) {
        const p = `"${levels[j].given}-${levels[j].answer}" on line ${j + 1}`;
        faults.push([line, `rests on the meaning of ${p}, less than ${REPEAT_SPACING} levels before`]);
      }
    }
    if (onlyThroughSynonyms(type, l, sources)) {
      const j = levels.slice(0, i).findIndex((p) => shareSense(type, p, l, sources));
      if (j >= 0) {
        const p = `"${levels[j].given}-${levels[j].answer}" on line ${j + 1}`;
        faults.push([line, `only repeats through a synonym the opposition of ${p}`]);
      }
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
