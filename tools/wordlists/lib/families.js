// Homophone sound families: every word linked to another by sound (the same first
// pronunciation in the CMU dictionary) or by inflection or derivation (rain, reign, rein, rains,
// reigned, reining...). A family gives few levels, far apart, so that a player does not spell the
// same sounds again and again.
import { soundKey } from './rules.js';
import { formsOf, related } from './repeats.js';

const SINGLE_WORD = /^[a-z]+$/;

// Derivation links are looked for between words that begin alike (rain, rainy; sell, seller).
const PREFIX_LETTERS = 3;

// The families of every word a player knows (both SCOWL lists) that sounds like another such
// word, as a map from word to its family's name (the family's first word in alphabetical
// order). The builder and the checker both ask for it, so both judge a list by the same
// families, whatever the list holds.
export function homophoneFamilies(sources) {
  if (sources.familyCache) return sources.familyCache;
  const { pronunciations, wordLists, wordnet } = sources;
  const bySound = new Map();
  for (const [word, phones] of pronunciations) {
    if (!SINGLE_WORD.test(word) || !wordLists.known.has(word)) continue;
    const key = soundKey(phones[0]);
    if (!bySound.has(key)) bySound.set(key, []);
    bySound.get(key).push(word);
  }
  const words = [...bySound.values()].filter((w) => w.length > 1).flat().sort();
  const parent = new Map(words.map((w) => [w, w]));
  const root = (w) => {
    while (parent.get(w) !== w) w = parent.get(w);
    return w;
  };
  const join = (a, b) => {
    const [x, y] = [root(a), root(b)];
    if (x !== y) parent.set(x < y ? y : x, x < y ? x : y);
  };
  for (const group of bySound.values()) group.forEach((w) => parent.has(w) && join(group[0], w));
  const byForm = new Map();
  for (const w of words) {
    for (const f of formsOf(w, wordnet)) {
      if (byForm.has(f)) join(byForm.get(f), w);
      else byForm.set(f, w);
    }
  }
  const byPrefix = new Map();
  for (const w of words) {
    const p = w.slice(0, PREFIX_LETTERS);
    if (!byPrefix.has(p)) byPrefix.set(p, []);
    byPrefix.get(p).push(w);
  }
  for (const group of byPrefix.values()) {
    for (let i = 0; i < group.length; i++) {
      for (let j = i + 1; j < group.length; j++) {
        if (root(group[i]) !== root(group[j]) && related(group[i], group[j], wordnet)) join(group[i], group[j]);
      }
    }
  }
  sources.familyCache = new Map(words.map((w) => [w, root(w)]));
  return sources.familyCache;
}

// The limits a homophone list holds each sound family to (every word linked by sound,
// inflection or derivation: rain, reign, rein, rains, reigned...): the most levels one family
// may give, and how many levels after the family's last one its next must come. The list is
// filled first with one level of each family, the easiest families first, then with second
// levels, and so on.
//
// A family gives two levels at most, the second 150 levels after the first or later, so the
// list is as long as the families allow (every pair a player on both sides of the Atlantic hears
// alike). Looser limits would give more levels (3 a family, 150 apart: 369; 4, 100 apart: 409;
// no cap, 20 apart: 465) but bring back the same sounds again and again late in the list, and
// pairs alike in one accent only (marry, merry; ant, aunt) are no homophones to the other side;
// the builder's README gives the figures.
export const FAMILY_LIMITS = [{ kind: 'family', cap: 2, spacing: 150 }];

// The family of a word (a word in no family is one of its own).
export function familyOfWord(word, sources) {
  return homophoneFamilies(sources).get(word) || word;
}

// The family rules of a list type, as chooseLevels and arrangeLevels take them: for homophones
// one entry of FAMILY_LIMITS each, with `of` (a level or pair to its family); none for the
// other types, whose levels share no sound.
export function familyRules(type, sources) {
  if (type !== 'homophones') return { families: [] };
  const word = (l) => l.given ?? l.a;
  const of = { family: (l) => familyOfWord(word(l), sources) };
  return { families: FAMILY_LIMITS.map((f) => ({ ...f, of: of[f.kind] })) };
}

// The family faults of a list, as [1-based line, message] pairs: a family in more levels than
// its cap, or a level of a family closer than the spacing to the family's level before.
export function familyFaults(type, levels, sources, families = familyRules(type, sources).families) {
  const faults = [];
  if (type !== 'homophones') return faults;
  for (const { kind, of, cap, spacing } of families) {
    const seen = new Map();
    levels.forEach((l, i) => {
      const f = of(l);
      const before = seen.get(f) || [];
      if (before.length >= cap) {
        faults.push([i + 1, `one level more of the ${kind} of "${levels[before[0]].given}" than the ${cap} allowed`]);
      }
      const last = before[before.length - 1];
      if (last !== undefined && i - last < spacing) {
        const p = levels[last];
        faults.push([i + 1, `of the ${kind} of "${p.given}-${p.answer}" on line ${last + 1}, less than ${spacing} levels before`]);
      }
      seen.set(f, [...before, i]);
    });
  }
  return faults;
}

// How many levels in a row the figures look at for the densest stretch of second levels.
export const FIGURES_WINDOW = 30;

// The family figures of a list: how many families it holds, how many levels are a second or
// later level of a family, the closest such level to its family's level before, the longest run
// of such levels in a row and the most of them in any FIGURES_WINDOW levels in a row.
export function familyFigures(levels, sources) {
  const seen = new Map();
  let later = 0;
  let closest = null;
  let run = 0;
  let longestRun = 0;
  const again = [];
  levels.forEach((l, i) => {
    const f = familyOfWord(l.given, sources);
    again.push(seen.has(f) ? 1 : 0);
    run = seen.has(f) ? run + 1 : 0;
    longestRun = Math.max(longestRun, run);
    if (seen.has(f)) {
      later++;
      const d = i - seen.get(f).at;
      if (!closest || d < closest.distance) closest = { distance: d, from: seen.get(f).level, to: l };
    }
    seen.set(f, { at: i, level: l });
  });
  let largest = 0;
  const counts = new Map();
  for (const l of levels) {
    const f = familyOfWord(l.given, sources);
    counts.set(f, (counts.get(f) || 0) + 1);
    largest = Math.max(largest, counts.get(f));
  }
  let densest = 0;
  for (let i = 0, inWindow = 0; i < again.length; i++) {
    inWindow += again[i] - (i >= FIGURES_WINDOW ? again[i - FIGURES_WINDOW] : 0);
    densest = Math.max(densest, inWindow);
  }
  return { families: seen.size, later, closest, largest, longestRun, densest };
}
