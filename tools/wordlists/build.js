#!/usr/bin/env node
// Regenerates assets/words/{antonyms,homophones,synonyms}.txt from the sources, then checks them.
// The same sources always give byte-identical files.
import fs from 'node:fs';
import path from 'node:path';
import { acceptanceFlaw } from './lib/acceptance.js';
import { antonymCandidates, homophoneCandidates, synonymCandidates } from './lib/candidates.js';
import { checkLists } from './lib/check.js';
import { familyFigures, familyRules, FIGURES_WINDOW } from './lib/families.js';
import { giveawayFigures, giveawayRules } from './lib/giveaways.js';
import { Exclusions } from './lib/excluded.js';
import { parseOptions } from './lib/cli.js';
import { meaningsFileName, meaningsText, selfNamedMeanings } from './lib/meanings.js';
import { pairKey, pairShapeFlaw, relationFlaw, TYPES, wordFlaw } from './lib/rules.js';
import { arrangeLevels, MAX_USES, repeatReason, repetitionFigures, WORD_GAP } from './lib/repeats.js';
import { chooseLevels, easierStretches, orderLevels, rarerRank, STRETCH } from './lib/select.js';
import { loadSources } from './lib/sources.js';

const USAGE =
  'usage: node build.js [--words DIR] [--wordnet DIR] [--dict DIR] [--extra N]\n' +
  '  --extra N  also print the N levels that would follow the last one (for reviewing)';

// How many more levels than needed the builder chooses before putting them in play order.
const ARRANGE_MARGIN = 40;

const GENERATORS = {
  antonyms: antonymCandidates,
  homophones: homophoneCandidates,
  synonyms: synonymCandidates,
};

function buildList(type, sources, extra) {
  const kind = TYPES[type];
  const exclusions = new Exclusions(type, sources.wordnet);
  const all = GENERATORS[type](sources, kind);
  const known = new Set(all.map((c) => pairKey(c.a, c.b)));
  for (const p of exclusions.pairs) {
    const key = pairKey(p.given, p.answer);
    if (!known.has(key)) console.warn(`build: ${type}: exclusion ${key} matches no candidate`);
  }
  sources.speech.prime(all.flatMap((c) => [c.a, c.b]));
  const rejected = new Map();
  const candidates = all.filter((c) => {
    if (exclusions.reason(c.a, c.b)) return false;
    const flaw = acceptanceFlaw(type, c.a, c.b, sources);
    if (flaw) rejected.set(pairKey(c.a, c.b), flaw);
    return !flaw;
  });
  // The first level is fixed; it obeys the rules but need not pass the builder's quality filters.
  const [first0, first1] = kind.first;
  const firstFlaw =
    wordFlaw(first0, sources, kind.rankLimit, kind.commonRankLimit) ||
    wordFlaw(first1, sources, kind.rankLimit, kind.commonRankLimit) ||
    pairShapeFlaw(first0, first1, sources.wordnet) ||
    relationFlaw(type, first0, first1, sources);
  if (firstFlaw)
    throw new Error(`${type}: the first level ${first0}-${first1} fails: ${firstFlaw}`);
  const asLevel = (p) => ({ given: p.a, answer: p.b });
  // How many pairs each kind of repeat leaves out, for the figures.
  const repeats = new Map();
  const families = familyRules(type, sources);
  const ordered = chooseLevels({
    families: families.families,
    candidates,
    ranks: sources.ranks,
    first: kind.first,
    // Some levels find no place in play order (see arrangeLevels): choose a few more.
    count: kind.levels + extra + ARRANGE_MARGIN,
    canGive: (given, answer) => pairShapeFlaw(given, answer, sources.wordnet) === '',
    maxUses: MAX_USES,
    dropRepeat: (pair, chosen) => {
      const why = repeatReason(type, asLevel(pair), chosen.map(asLevel), sources);
      if (why) repeats.set(why, (repeats.get(why) || 0) + 1);
      return why !== '';
    },
  });
  const arrange = (list) => arrangeLevels(list, sources, { ...families, ...giveawayRules(type, kind.levels) });
  const placed = arrange(ordered);
  // The play order of the levels kept is the one they take on their own, as the checker
  // arranges them: the levels left over weigh on how the later levels of a family are mixed in.
  const kept = placed.slice(0, kind.levels + extra);
  const levels = arrange(orderLevels(kept, sources.ranks));
  if (levels.length < kept.length) {
    throw new Error(`${type}: ${kept.length - levels.length} of the levels chosen find no place on their own`);
  }
  if (levels.length < kind.levels) {
    throw new Error(
      `${type}: only ${levels.length} levels from ${candidates.length} candidates, need ${kind.levels}`,
    );
  }
  return { levels, candidates: candidates.length, rejected, spare: placed.length - kind.levels - extra, repeats };
}

async function main() {
  const options = parseOptions(process.argv.slice(2), USAGE);
  if (options.help) {
    console.log(USAGE);
    return 0;
  }
  const started = Date.now();
  const sources = await loadSources({ wordnetDir: options.wordnet, dictDir: options.dict });
  fs.mkdirSync(options.words, { recursive: true });
  for (const [type, kind] of Object.entries(TYPES)) {
    const { levels: shipped, candidates, spare, repeats } = buildList(type, sources, 0);
    const text = shipped.map((l) => `${l.given}-${l.answer}\n`).join('');
    fs.writeFileSync(path.join(options.words, kind.file), text);
    fs.writeFileSync(
      path.join(options.words, meaningsFileName(kind.file)),
      meaningsText(type, shipped, sources),
    );
    if (options.extra > 0) {
      // Choosing more levels may turn some pairs round, so the shipped list is chosen on its own
      // and the longer one only says which pairs would come next.
      const inList = new Set(shipped.map((l) => pairKey(l.given, l.answer)));
      for (const l of buildList(type, sources, options.extra).levels) {
        if (!inList.has(pairKey(l.given, l.answer))) console.log(`${type} next: ${l.given}-${l.answer}`);
      }
    }
    console.log(`build: ${kind.file}: ${shipped.length} levels from ${candidates} candidates`);
    const dropped = [...repeats].map(([why, n]) => `${why} ${n}`).join(', ') || 'none';
    console.log(
      `build: ${kind.file}: ${spare} more could be placed; left out as repeats: ${dropped}`,
    );
    const rarest = Math.max(...shipped.map((l) => rarerRank(l.given, l.answer, sources.ranks)));
    const words = [...new Set(shipped.flatMap((l) => [l.given, l.answer]))];
    const byRank = (x, y) => sources.ranks.get(y) - sources.ranks.get(x) || (x < y ? -1 : 1);
    const unknown = words.filter((w) => !sources.wordLists.known.has(w));
    const notSmall = words.filter((w) => !sources.wordLists.common.has(w)).sort(byRank);
    const rarestWord = [...words].sort(byRank)[0];
    console.log(
      `build: ${kind.file}: ${unknown.length} words outside the two word lists; rarest word by ` +
        `SUBTLEX ${rarestWord} (rank ${sources.ranks.get(rarestWord)}); ${notSmall.length} words ` +
        `outside the small lists, the rarest ${notSmall[0] || 'none'}` +
        (notSmall[0] ? ` (rank ${sources.ranks.get(notSmall[0])})` : '') +
        `; ${selfNamedMeanings(type, shipped, sources)} meanings name their own word`,
    );
    const figures = repetitionFigures(shipped, sources.wordnet);
    console.log(
      `build: ${kind.file}: rarest word's rank ${rarest}; ${figures.adjacent} levels share a word ` +
        `with the one before, ${figures.recent} with one of the ${WORD_GAP} before; one word in ` +
        `${figures.mostUses === 1 ? 'one level' : `${figures.mostUses} levels`} at most`,
    );
    console.log(`build: ${kind.file}: repeats (distance): ${figures.repeats.join('; ') || 'none'}`);
    const { all, late } = easierStretches(shipped, sources.ranks);
    const stretch = (s) =>
      `levels ${s.line}-${s.line + STRETCH - 1} at ${Math.round(s.ratio * 100)} % of the ${STRETCH} before ` +
      `(median rank ${s.now} against ${s.before})`;
    console.log(
      `build: ${kind.file}: easiest ${STRETCH} levels against the ${STRETCH} before: ${stretch(all)}; ` +
        `in the last third: ${stretch(late)}`,
    );
    if (type === 'antonyms') {
      const swaps = giveawayFigures(shipped);
      console.log(`build: ${kind.file}: ${swaps.length} affix pairs: ${swaps.join('; ') || 'none'}`);
    }
    if (type === 'homophones') {
      const f = familyFigures(shipped, sources);
      const c = f.closest;
      console.log(
        `build: ${kind.file}: ${f.families} sound families, ${f.later} second levels, ` +
          `at most ${f.largest} levels of one family; closest second level ` +
          (c ? `${c.from.given}-${c.from.answer} > ${c.to.given}-${c.to.answer} ${c.distance}` : 'none') +
          `; at most ${f.longestRun} second levels in a row, ${f.densest} in any ${FIGURES_WINDOW} levels`,
      );
    }
  }
  const { failures, notes } = checkLists(options.words, sources);
  for (const n of notes) console.log(`build: note: ${n}`);
  for (const f of failures) console.error(f);
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`build: ${failures.length} check failures (${seconds} s)`);
  return failures.length === 0 ? 0 : 1;
}

main().then(
  (code) => process.exit(code),
  (err) => {
    console.error(`build: ${err.message}`);
    process.exit(2);
  },
);
