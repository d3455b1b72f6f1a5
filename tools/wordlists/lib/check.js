// Proves every line of the shipped level lists against the sources and the rules of rules.js.
// Each failure names the file and the 1-based line it is about.
import fs from 'node:fs';
import path from 'node:path';
import {
  COMMON_RANK_LIMIT,
  pairKey,
  pairShapeFlaw,
  relationFlaw,
  TYPES,
  wordFlaw,
} from './rules.js';
import { acceptanceFlaw } from './acceptance.js';
import { Exclusions } from './excluded.js';
import { familyFaults, familyRules } from './families.js';
import { giveawayFaults, giveawayRules } from './giveaways.js';
import { meaningsFaults, meaningsFileName } from './meanings.js';
import { arrangeLevels, repetitionFaults } from './repeats.js';
import { easierLateStretch, LATE_LEAST, orderLevels, STRETCH } from './select.js';

// Splits a list the way the game does: at every line feed, carriage returns dropped.
export function splitLines(text) {
  return text.split('\n').map((line) => line.replace(/\r/g, ''));
}

// Checks one list's text; returns failure messages "file:line: ...".
export function checkListText(type, text, sources, fileLabel) {
  const kind = TYPES[type];
  const failures = [];
  const fail = (line, message) => failures.push(`${fileLabel}:${line}: ${message}`);
  const lines = splitLines(text);
  sources.speech.prime(lines.flatMap((l) => l.split('-')).filter((w) => /^[a-z]+$/.test(w)));
  if (lines.length > 0 && lines[lines.length - 1] === '') {
    lines.pop(); // the single final line feed
  } else {
    fail(lines.length, 'the file does not end with a line feed');
  }
  const exclusions = new Exclusions(type, sources.wordnet);
  const pairsSeen = new Map();
  const givenSeen = new Map();
  const levels = [];
  lines.forEach((line, i) => {
    const n = i + 1;
    if (line === '') {
      fail(n, 'empty line');
      return;
    }
    const parts = line.split('-');
    if (parts.length !== 2) {
      fail(n, `"${line}" is not of the form given-answer`);
      return;
    }
    const [given, answer] = parts;
    const where = `"${line}"`;
    const problems = [];
    const shape = pairShapeFlaw(given, answer, sources.wordnet);
    if (shape) problems.push(shape);
    for (const word of [given, answer]) {
      const flaw = wordFlaw(word, sources, kind.rankLimit, kind.commonRankLimit);
      if (flaw) problems.push(flaw);
    }
    if (problems.length === 0) {
      const relation = relationFlaw(type, given, answer, sources);
      if (relation) problems.push(relation);
      else {
        const unfit = acceptanceFlaw(type, given, answer, sources);
        if (unfit) problems.push(unfit);
      }
    }
    const key = pairKey(given, answer);
    const excluded = exclusions.reason(given, answer);
    if (excluded) problems.push(excluded);
    if (pairsSeen.has(key)) problems.push(`the pair is already on line ${pairsSeen.get(key)}`);
    else pairsSeen.set(key, n);
    if (givenSeen.has(given))
      problems.push(`"${given}" is already given on line ${givenSeen.get(given)}`);
    else givenSeen.set(given, n);
    for (const p of problems) fail(n, `${where}: ${p}`);
    levels.push({ given, answer, line: n });
  });
  if (lines.length < kind.levels) {
    fail(lines.length, `${lines.length} levels, the game needs ${kind.levels}`);
  }
  const [firstGiven, firstAnswer] = kind.first;
  if (lines[0] !== `${firstGiven}-${firstAnswer}`) {
    fail(1, `the first level is "${lines[0]}", it must be "${firstGiven}-${firstAnswer}"`);
  }
  for (const [line, message] of [...repetitionFaults(type, levels, sources), ...familyFaults(type, levels, sources), ...giveawayFaults(type, levels, kind.levels)]) {
    const l = levels[line - 1];
    fail(l.line, `"${l.given}-${l.answer}": ${message}`);
  }
  const ranked = levels.filter((l) => sources.ranks.has(l.given) && sources.ranks.has(l.answer));
  // Late in the list, no stretch of levels is markedly easier than the one before it.
  if (ranked.length === levels.length) {
    const easier = easierLateStretch(levels, sources.ranks);
    if (easier) {
      fail(levels[easier.line - 1].line, `the ${STRETCH} levels from here are easier than the ${STRETCH} before them ` +
        `(median rank ${easier.now} against ${easier.before}, under ${LATE_LEAST * 100} %)`);
    }
  }
  // Play order: easier to harder, rearranged only so that no level shares a word with the one
  // before it and an inflected repeat comes late enough (arrangeLevels).
  if (ranked.length === levels.length && levels.length > 0) {
    const expected = arrangeLevels(orderLevels([...levels], sources.ranks), sources, {
      ...familyRules(type, sources),
      ...giveawayRules(type, kind.levels),
    });
    const at = levels.findIndex((l, i) => !expected[i] || expected[i].given !== l.given);
    if (at >= 0) {
      const want = expected[at] ? `"${expected[at].given}-${expected[at].answer}"` : 'no level';
      fail(levels[at].line, `"${levels[at].given}-${levels[at].answer}" is out of play order: ${want} comes here`);
    }
  }
  return failures;
}

// How many levels of a list have a word beyond the 20000 most frequent, and the rarest rank.
export function rareLevels(text, ranks) {
  let count = 0;
  let rarest = 0;
  for (const line of splitLines(text)) {
    const [given, answer] = line.split('-');
    if (!ranks.has(given) || !ranks.has(answer)) continue;
    const rank = Math.max(ranks.get(given), ranks.get(answer));
    if (rank > COMMON_RANK_LIMIT) count++;
    rarest = Math.max(rarest, rank);
  }
  return { count, rarest };
}

// Checks the three lists in `dir`; returns { failures, counts, notes }.
export function checkLists(dir, sources) {
  const failures = [];
  const counts = {};
  const notes = [];
  for (const [type, kind] of Object.entries(TYPES)) {
    const file = path.join(dir, kind.file);
    let text;
    try {
      text = fs.readFileSync(file, 'utf8');
    } catch (err) {
      failures.push(`${file}: cannot read: ${err.message}`);
      continue;
    }
    counts[type] = splitLines(text).filter((l) => l !== '').length;
    failures.push(...checkListText(type, text, sources, file));
    const meaningsFile = path.join(dir, meaningsFileName(kind.file));
    const levels = splitLines(text)
      .filter((l) => l !== '')
      .map((l) => {
        const [given, answer] = l.split('-');
        return { given, answer };
      });
    try {
      const meanings = fs.readFileSync(meaningsFile, 'utf8');
      for (const [line, message] of meaningsFaults(type, meanings, levels, sources)) {
        failures.push(`${meaningsFile}:${line}: ${message}`);
      }
    } catch (err) {
      failures.push(`${meaningsFile}: cannot read: ${err.message}`);
    }
    const rare = rareLevels(text, sources.ranks);
    if (rare.count > 0) {
      notes.push(
        `${kind.file}: ${rare.count} levels have a word beyond the ${COMMON_RANK_LIMIT} most frequent (rarest rank ${rare.rarest})`,
      );
    }
  }
  return { failures, counts, notes };
}
