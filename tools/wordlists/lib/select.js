// Turns unordered candidate pairs into ordered levels: picks which word of each pair is given so
// that no given word repeats, keeps the easiest pairs, and orders them easier to harder.

// Sort key of a pair: how rare its rarer word is (SUBTLEX rank, larger is rarer).
export function rarerRank(a, b, ranks) {
  return Math.max(ranks.get(a), ranks.get(b));
}

function byDifficulty(ranks) {
  return (x, y) =>
    rarerRank(x.given, x.answer, ranks) - rarerRank(y.given, y.answer, ranks) ||
    x.answer.length - y.answer.length ||
    (x.given < y.given ? -1 : x.given > y.given ? 1 : 0) ||
    (x.answer < y.answer ? -1 : x.answer > y.answer ? 1 : 0);
}

// Chooses levels from `candidates` ({a, b} with a < b, any order) so that no given word is used
// twice: each pair is tried in order of difficulty and joins when one of its words can be the
// given word, if need be by turning earlier pairs round (augmenting paths, so no pair is refused
// that some orientation of the chosen pairs could take). `canGive(given, answer)` says whether a
// direction is allowed at all; the more frequent word is preferred as the given word. `first` is
// the fixed first level [given, answer]. No word joins more than `maxUses` levels, and a pair for
// which `dropRepeat(pair, chosen)` holds is left out. Each of `families` ({of(pair), cap}) gives
// at most `cap` levels of one family, and the list is filled first with one level of each family
// of the first of them, the easiest families first, then with second levels, and so on. Stops
// once `count` levels are chosen.
export function chooseLevels({
  candidates,
  ranks,
  first,
  count,
  canGive,
  maxUses = Infinity,
  dropRepeat = () => false,
  families = [],
}) {
  const pairs = candidates
    .map((c) => ({ a: c.a, b: c.b, rank: rarerRank(c.a, c.b, ranks) }))
    .sort(
      (x, y) => x.rank - y.rank || (x.a < y.a ? -1 : x.a > y.a ? 1 : 0) || (x.b < y.b ? -1 : 1),
    );
  const givenBy = new Map(); // given word -> pair
  const firstKey = [...first].sort().join('-');
  const fixed = { a: first[0], b: first[1], given: first[0], fixed: true };
  givenBy.set(first[0], fixed);
  const chosen = [fixed];
  const uses = new Map([
    [first[0], 1],
    [first[1], 1],
  ]);

  const options = (pair) => {
    const [often, rarer] =
      ranks.get(pair.a) <= ranks.get(pair.b) ? [pair.a, pair.b] : [pair.b, pair.a];
    return [
      [often, rarer],
      [rarer, often],
    ].filter(([g, x]) => canGive(g, x));
  };
  const assign = (pair, visited) => {
    for (const [given] of options(pair)) {
      if (visited.has(given)) continue;
      visited.add(given);
      const holder = givenBy.get(given);
      if (holder === undefined || (!holder.fixed && assign(holder, visited))) {
        pair.given = given;
        givenBy.set(given, pair);
        return true;
      }
    }
    return false;
  };

  // Levels chosen per family, one map for each kind of family.
  const inFamily = families.map((f) => new Map([[f.of(fixed), 1]]));
  const familyCount = (k, pair) => inFamily[k].get(families[k].of(pair)) || 0;
  const taken = new Set();
  // One pass without families; with them, pass n takes the n-th level of each family, until a
  // pass adds none.
  for (let pass = 1, added = 1; added > 0 && chosen.length < count; pass++) {
    added = 0;
    if (families.length === 0 && pass > 1) break;
    for (const pair of pairs) {
      if (chosen.length >= count) break;
      if (taken.has(pair) || `${pair.a}-${pair.b}` === firstKey) continue;
      if (families.length > 0 && familyCount(0, pair) >= pass) continue;
      if (families.some((f, k) => familyCount(k, pair) >= f.cap)) continue;
      if ((uses.get(pair.a) || 0) >= maxUses || (uses.get(pair.b) || 0) >= maxUses) continue;
      if (dropRepeat(pair, chosen)) continue;
      if (assign(pair, new Set())) {
        chosen.push(pair);
        taken.add(pair);
        added++;
        for (const w of [pair.a, pair.b]) uses.set(w, (uses.get(w) || 0) + 1);
        families.forEach((f, k) => inFamily[k].set(f.of(pair), familyCount(k, pair) + 1));
      }
    }
  }
  return orderLevels(
    chosen.map((p) => ({ given: p.given, answer: p.given === p.a ? p.b : p.a })),
    ranks,
  );
}

// The first level stays first; the rest go easier to harder: by the rank of the rarer word, then
// by answer length, then alphabetically so the order never depends on the input order.
export function orderLevels(levels, ranks) {
  const [head, ...rest] = levels;
  return [head, ...rest.sort(byDifficulty(ranks))];
}

// Whether `levels` (after the first) are in the order orderLevels gives.
export function outOfOrder(levels, ranks) {
  const compare = byDifficulty(ranks);
  for (let i = 2; i < levels.length; i++) {
    if (compare(levels[i - 1], levels[i]) > 0) return i;
  }
  return -1;
}

// How many levels in a row a stretch of the list is, for its difficulty: a stretch is as hard as
// the median rank of its levels' rarer words.
export const STRETCH = 20;
// Late in a list (its last third), no stretch may be markedly easier than the one before it:
// its median rank at least this share of the one before.
export const LATE_FROM = 2 / 3;
export const LATE_LEAST = 0.9;

function median(values) {
  const sorted = [...values].sort((x, y) => x - y);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// The easiest stretch of STRETCH levels against the STRETCH before it, over the whole list and
// over its last third: {line (1-based, where the stretch starts), ratio (its median rank over the
// one before's), now, before (the two medians)}, or null when the list is too short.
export function easierStretches(levels, ranks) {
  const rank = levels.map((l) => rarerRank(l.given, l.answer, ranks));
  const lateFrom = Math.floor(levels.length * LATE_FROM);
  let all = null;
  let late = null;
  for (let i = STRETCH; i + STRETCH <= rank.length; i++) {
    const before = median(rank.slice(i - STRETCH, i));
    const now = median(rank.slice(i, i + STRETCH));
    const s = { line: i + 1, ratio: now / before, now, before };
    if (!all || s.ratio < all.ratio) all = s;
    if (i >= lateFrom && (!late || s.ratio < late.ratio)) late = s;
  }
  return { all, late };
}

// The stretch late in the list that is markedly easier than the one before it, or null.
export function easierLateStretch(levels, ranks) {
  const { late } = easierStretches(levels, ranks);
  return late && late.ratio < LATE_LEAST ? late : null;
}
