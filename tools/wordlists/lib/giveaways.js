// Antonyms that give their answer away: the two words differ only by swapping an affix for its
// opposite (careful, careless; upstream, downstream; employer, employee; indoor, outdoor). Such a
// level is solved by reading the given word, so a list holds few of them, spread out, and none
// near its end, where the levels should be hardest. Pairs made by adding a negative prefix
// (like, dislike) are out altogether (prefixFlaw in acceptance.js). The standard Latin pairs
// (inhale, exhale; import, export; ascend, descend) are words of their own, not swaps.

// Prefixes and suffixes swapped for their opposites.
const PREFIX_SWAPS = [
  ['up', 'down'],
  ['in', 'out'],
  ['over', 'under'],
  ['pre', 'post'],
  ['en', 'dis'],
  ['em', 'dis'],
  ['on', 'off'],
  ['fore', 'back'],
  ['inter', 'intra'],
  ['with', 'without'],
  ['en', 'de'],
  ['high', 'low'],
  ['super', 'sub'],
  ['mono', 'poly'],
];
// A word and its "-less" opposite count whatever the other ending (hairy, hairless; horned,
// hornless; fearfully, fearlessly).
const SUFFIX_SWAPS = [
  ['less', 'ful'],
  ['lessly', 'fully'],
  ['less', 'y'],
  ['less', 'ed'],
  ['less', ''],
  ['er', 'ee'],
  ['or', 'ee'],
];
// What is left of each word once the affix goes must be this long (uncle, aunt is no swap).
const MIN_STEM = 2;

// The affixes the two words differ by ("-less/-ful", "up/down"), or ''.
export function affixSwap(a, b) {
  for (const [x, y] of [
    [a, b],
    [b, a],
  ]) {
    for (const [p, q] of PREFIX_SWAPS) {
      if (x.startsWith(p) && y.startsWith(q)) {
        const stem = x.slice(p.length);
        if (stem.length >= MIN_STEM && stem === y.slice(q.length)) return `${p}/${q}`;
      }
    }
    for (const [p, q] of SUFFIX_SWAPS) {
      if (x.endsWith(p) && y.endsWith(q)) {
        const stem = x.slice(0, -p.length);
        const other = q === '' ? y : y.slice(0, -q.length);
        // The stem may double its last letter before -y or drop its e before -y and -ed (starry,
        // starless; smoky, smokeless; wired, wireless).
        const same =
          stem === other ||
          (q === 'y' && other === stem + stem.slice(-1)) ||
          ((q === 'y' || q === 'ed') && `${other}e` === stem);
        if (stem.length >= MIN_STEM && same) return q === '' ? `-${p}` : `-${p}/-${q}`;
      }
    }
  }
  return '';
}

// At most one affix pair in any this many levels in a row, and none in the list's last
// TAIL_LEVELS.
export const AFFIX_EVERY = 20;
export const AFFIX_TAIL_LEVELS = 100;

// The rule as arrangeLevels takes it, for a list of `length` levels: `rationed` for antonyms,
// null for the other types.
export function giveawayRules(type, length) {
  if (type !== 'antonyms') return { rationed: null };
  return {
    rationed: {
      is: (l) => affixSwap(l.given, l.answer) !== '',
      every: AFFIX_EVERY,
      from: length - AFFIX_TAIL_LEVELS,
    },
  };
}

// The faults of a list's affix pairs, as [1-based line, message] pairs.
export function giveawayFaults(type, levels, length = levels.length) {
  const { rationed } = giveawayRules(type, length);
  if (!rationed) return [];
  const faults = [];
  let last = -Infinity;
  levels.forEach((l, i) => {
    const swap = affixSwap(l.given, l.answer);
    if (!swap) return;
    if (i >= rationed.from) {
      faults.push([i + 1, `its words differ only by ${swap}, in the last ${AFFIX_TAIL_LEVELS} levels`]);
    }
    if (i - last < rationed.every) {
      const p = levels[last];
      faults.push([i + 1, `its words differ only by ${swap}, less than ${rationed.every} levels after "${p.given}-${p.answer}" on line ${last + 1}`]);
    }
    last = i;
  });
  return faults;
}

// Where a list's affix pairs stand, as "line pair (affixes)" strings.
export function giveawayFigures(levels) {
  return levels.flatMap((l, i) => {
    const swap = affixSwap(l.given, l.answer);
    return swap ? [`${i + 1} ${l.given}-${l.answer} (${swap})`] : [];
  });
}
