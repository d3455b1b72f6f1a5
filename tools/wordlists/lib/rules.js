// The rules every level pair obeys, shared by the builder (which picks pairs) and the checker
// (which proves each shipped pair against the sources). Each check returns '' when the rule holds
// and otherwise a short reason that a person can read.
import fs from 'node:fs';
import { ARCHAIC_WORDS, FUNCTION_WORDS } from './function-words.js';
import { POS_FILES } from './wordnet.js';

// Both words of a level are among the most frequent words of SUBTLEX.
export const COMMON_RANK_LIMIT = 20000;
export const ANSWER_MIN_LETTERS = 3;
export const ANSWER_MAX_LETTERS = 10;
// The given word is shown upper-case above the board; keep it as short as the answers.
export const GIVEN_MIN_LETTERS = 2;
export const GIVEN_MAX_LETTERS = 10;

// The game's three level lists. `rankLimit` is how rare the rarer word of a level may be in
// SUBTLEX, unless both small word lists know it (wordFlaw). With every rule applied, the
// antonym pairs need every word both word lists know, whatever its rank, and the homophones
// every word within the 65000 most frequent, so those lists go on, after the common levels,
// with rarer pairs, the easiest first.
// `commonRankLimit` is the limit for a word both small word lists know: synonyms keep to the
// 20000 most frequent words, whose senses players share (beyond them the pairs grow loose:
// livid, ashen; kindred, akin).
// How many levels each type has is part of the player's saved progress, so the game holds the
// one definition (Progress::maxLevels, antonyms, homophones, synonyms) and the lists are built to
// it.
export const PROGRESS_HEADER = new URL('../../../game/progress/progress.h', import.meta.url);

// The level counts [antonyms, homophones, synonyms] the header's text defines.
export function levelCountsIn(text, file = 'progress.h') {
  const m = /\bmaxLevels\s*=\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}/.exec(text);
  if (!m) throw new Error(`${file}: no "maxLevels = {antonyms, homophones, synonyms}" found`);
  return m.slice(1, 4).map(Number);
}

const [ANTONYM_LEVELS, HOMOPHONE_LEVELS, SYNONYM_LEVELS] = levelCountsIn(
  fs.readFileSync(PROGRESS_HEADER, 'utf8'),
  PROGRESS_HEADER.pathname,
);

export const TYPES = {
  antonyms: { file: 'antonyms.txt', levels: ANTONYM_LEVELS, first: ['bad', 'good'], rankLimit: Infinity, commonRankLimit: Infinity },
  homophones: { file: 'homophones.txt', levels: HOMOPHONE_LEVELS, first: ['two', 'too'], rankLimit: 65000, commonRankLimit: Infinity },
  synonyms: { file: 'synonyms.txt', levels: SYNONYM_LEVELS, first: ['last', 'final'], rankLimit: 20000, commonRankLimit: 20000 },
};

export function pairKey(a, b) {
  return a < b ? `${a}-${b}` : `${b}-${a}`;
}

// Why the word is not one every player knows, or '': it must be in both the American and the
// British SCOWL lists of size 50 (wamerican, wbritish), so a spelling only one side uses (gray,
// center, colour) and a word neither knows, however often subtitles say it, are out.
export function knownWordFlaw(word, { wordLists }) {
  if (wordLists.known.has(word)) return '';
  return `"${word}" is not in both the American and the British word lists (wamerican, wbritish)`;
}

// Why `word` may not appear in a level, or '' when it may.
// `rankLimit` is how rare in SUBTLEX the word may be, `commonRankLimit` how rare a word both
// small word lists know may be.
export function wordFlaw(word, sources, rankLimit = COMMON_RANK_LIMIT, commonRankLimit = Infinity) {
  const { wordnet, ranks, profanity } = sources;
  if (!/^[a-z]+$/.test(word)) return `"${word}" is not lower-case letters a to z`;
  const rank = ranks.get(word);
  if (rank === undefined) return `"${word}" is not in SUBTLEX`;
  // A word in the smaller lists of both sides is one nearly everyone knows, however seldom
  // subtitles say it (steeple, hoarse).
  if (rank > rankLimit && !(sources.wordLists.common.has(word) && rank <= commonRankLimit)) {
    return `"${word}" is not among the ${rankLimit} most frequent words in SUBTLEX (rank ${rank}) ` +
      'nor in both small word lists';
  }
  const bases = wordnet.allBaseForms(word);
  if (profanity.has(word)) return `"${word}" is on the profanity list`;
  const profaneBase = bases.find((b) => profanity.has(b));
  if (profaneBase) return `"${word}" is a form of "${profaneBase}", which is on the profanity list`;
  if (!/[aeiouy]/.test(word)) return `"${word}" has no vowel: an abbreviation`;
  if (ARCHAIC_WORDS.has(word)) return `"${word}" is archaic (${ARCHAIC_WORDS.get(word)})`;
  const lists = knownWordFlaw(word, sources);
  if (lists) return lists;
  if (FUNCTION_WORDS.has(word)) return '';
  if (wordnet.hasFitSense(word)) return '';
  if (bases.some((b) => b !== word && wordnet.hasFitSense(b))) return '';
  if (wordnet.hasCommonLemma(word) || bases.some((b) => wordnet.hasCommonLemma(b))) {
    return `"${word}" has only archaic, abbreviated, slang or offensive senses in WordNet`;
  }
  if (bases.length > 0) return `"${word}" is only a proper noun in WordNet`;
  return `"${word}" is not a common English word in WordNet (a name or an abbreviation)`;
}

// Why the two words cannot be a level of any type, whatever their relation, or ''.
// Why the given word and the answer do not fit the board and the heading, or ''; with `wordnet`,
// also when the answer is spelled differently in British English (see britishSpelling).
export function pairShapeFlaw(given, answer, wordnet = null) {
  if (given === answer) return 'given word and answer are the same';
  if (given.length < GIVEN_MIN_LETTERS || given.length > GIVEN_MAX_LETTERS) {
    return `given word "${given}" has ${given.length} letters, not ${GIVEN_MIN_LETTERS} to ${GIVEN_MAX_LETTERS}`;
  }
  if (answer.length < ANSWER_MIN_LETTERS || answer.length > ANSWER_MAX_LETTERS) {
    return `answer "${answer}" has ${answer.length} letters, not ${ANSWER_MIN_LETTERS} to ${ANSWER_MAX_LETTERS}`;
  }
  const british = wordnet ? britishSpelling(answer, wordnet) : '';
  if (british) return `answer "${answer}" is spelled "${british}" in British English`;
  return '';
}

// American spellings and the British ones (center, centre; color, colour; analyze, analyse;
// traveled, travelled; fulfill, fulfil; maneuver, manoeuvre; gray, grey).
const AMERICAN_SPELLINGS = [
  [/er(s)?$/, 're$1'],
  [/or(s|ed|ing|ful|less|ly)?$/, 'our$1'],
  [/iz(e|ed|es|ing|ation|ations)$/, 'is$1'],
  [/yz(e|ed|es|ing)$/, 'ys$1'],
  [/el(ed|ing|er|ers)$/, 'ell$1'],
  [/elous$/, 'ellous'],
  [/([eiou])ll(s|ed|ing|ment)?$/, '$1l$2'],
  [/euver(s|ed|ing)?$/, 'oeuvre$1'],
  [/ense$/, 'ence'],
  [/og$/, 'ogue'],
  [/gray/, 'grey'],
];

// The British spelling of an American word, when WordNet knows both as one word (a synset
// holds them or their base forms), or ''. A British player would spell such an answer the other
// way, so it may only be the given word.
export function britishSpelling(word, wordnet) {
  if (!wordnet.britishCache) wordnet.britishCache = new Map();
  if (!wordnet.britishCache.has(word)) wordnet.britishCache.set(word, findBritishSpelling(word, wordnet));
  return wordnet.britishCache.get(word);
}

function findBritishSpelling(word, wordnet) {
  for (const [american, british] of AMERICAN_SPELLINGS) {
    const other = word.replace(american, british);
    if (other === word) continue;
    const mine = [word, ...wordnet.allBaseForms(word)];
    const theirs = [other, ...wordnet.allBaseForms(other)];
    if (mine.some((x) => theirs.some((y) => x !== y && shareAnySynset(x, y, wordnet)))) return other;
  }
  return '';
}

// Antonym links between the two words, either way round, between senses fit for a level.
// WordNet's "!" pointers are lexical (large-small, big-little), but they oppose two meanings: a
// lemma that shares the synset of one end is opposed to every lemma of the other end's synset
// (big-small, large-little). Such a link is `direct: false`; acceptance.js holds it to a stricter
// standard than a direct one.
export function antonymLinks(a, b, wordnet) {
  const links = new Map();
  for (const [from, to] of [
    [a, b],
    [b, a],
  ]) {
    for (const pos of Object.keys(POS_FILES)) {
      for (const key of wordnet.senses(from, pos)) {
        const synset = wordnet.synset(key);
        if (!synset.lemmas.includes(from)) continue;
        for (const p of synset.pointers) {
          if (p.symbol !== '!' || p.source === 0) continue;
          const target = wordnet.synset(p.target);
          if (!target.lemmas.includes(to)) continue;
          if (wordnet.senseFlaw(from, key) || wordnet.senseFlaw(to, p.target)) continue;
          // The lemmas WordNet itself opposes: from and to stand in for them.
          const fromLemma = synset.lemmas[p.source - 1];
          const toLemma = target.lemmas[p.targetWord - 1];
          const direct = fromLemma === from && toLemma === to;
          const id = `${from} ${key} ${p.target} ${fromLemma} ${toLemma}`;
          links.set(id, { pos, fromKey: key, toKey: p.target, from, to, fromLemma, toLemma, direct });
        }
      }
    }
  }
  return [...links.values()];
}

// The synsets (one part of speech each) that hold both words in lower case, with both senses fit.
export function sharedSynsets(a, b, wordnet) {
  const shared = [];
  for (const pos of Object.keys(POS_FILES)) {
    const others = new Set(wordnet.senses(b, pos));
    for (const key of wordnet.senses(a, pos)) {
      if (!others.has(key)) continue;
      const lemmas = wordnet.synset(key).lemmas;
      if (!lemmas.includes(a) || !lemmas.includes(b)) continue;
      if (wordnet.senseFlaw(a, key) || wordnet.senseFlaw(b, key)) continue;
      shared.push(key);
    }
  }
  return shared;
}

// A CMU pronunciation as careful speech says it: secondary stress counts as none (serial,
// cereal), and after the stressed syllable the reduced vowels AH0, IH0 and EH0, which the
// dictionary writes as it finds them, are one sound (profits, prophets; complement, compliment).
// Before the stress they stay apart: affect and effect differ in careful speech.
export function soundKey(phones) {
  const parts = phones.split(' ').map((p) => p.replace(/2$/, '0'));
  // A word of one syllable said on its own is stressed, though the dictionary marks little
  // words unstressed as they are in a sentence (in, inn).
  const vowels = parts.filter((p) => /\d$/.test(p));
  if (vowels.length === 1) parts[parts.indexOf(vowels[0])] = vowels[0].replace(/0$/, '1');
  const stressed = parts.findIndex((p) => p.endsWith('1'));
  return parts
    .map((p, i) => (stressed >= 0 && i > stressed && /^(AH|IH|EH)0$/.test(p) ? '@0' : p))
    .join(' ');
}

// Pronunciations (CMU phone strings, with stress, as soundKey gives them) that both spellings
// have.
export function sharedPronunciations(a, b, pronunciations) {
  const other = new Set((pronunciations.get(b) || []).map(soundKey));
  return (pronunciations.get(a) || []).map(soundKey).filter((p) => other.has(p));
}

function commonPrefixLength(a, b) {
  let n = 0;
  while (n < a.length && n < b.length && a[n] === b[n]) n++;
  return n;
}

// Why the two words are forms of one another rather than two words, or ''.
export function formsFlaw(a, b, wordnet) {
  if (a.includes(b) || b.includes(a)) return 'one word is inside the other';
  const sharedBase = sharedBaseForm(a, b, wordnet);
  if (sharedBase) return `both are forms of "${sharedBase}"`;
  for (const [from, to] of [
    [a, b],
    [b, a],
  ]) {
    for (const pos of Object.keys(POS_FILES)) {
      for (const key of wordnet.senses(from, pos)) {
        const synset = wordnet.synset(key);
        for (const p of synset.pointers) {
          // derivationally related form, pertainym, participle
          if (!['+', '\\', '<'].includes(p.symbol) || p.source === 0) continue;
          if (synset.lemmas[p.source - 1] !== from) continue;
          if (wordnet.synset(p.target).lemmas[p.targetWord - 1] === to) {
            return 'WordNet derives one word from the other';
          }
        }
      }
    }
  }
  const shorter = Math.min(a.length, b.length);
  const prefix = commonPrefixLength(a, b);
  if (prefix >= 4 && prefix >= shorter - 3) {
    return `both start with "${a.slice(0, prefix)}": one stem`;
  }
  const head = compoundHead(a, b, wordnet);
  if (head) return `both built on "${head}"`;
  return '';
}

// The word two compounds start with (sunlight, sunshine: sun; anyway, anyhow: any), or ''.
function compoundHead(a, b, wordnet) {
  const isWord = (w) => FUNCTION_WORDS.has(w) || wordnet.hasCommonLemma(w);
  for (let n = Math.min(a.length, b.length) - 3; n >= 3; n--) {
    const head = a.slice(0, n);
    if (b.slice(0, n) !== head || !isWord(head)) continue;
    if (isWord(a.slice(n)) && isWord(b.slice(n))) return head;
  }
  return '';
}

// True when some synset holds both words in lower case, whatever its usage marks.
function shareAnySynset(a, b, wordnet) {
  for (const pos of Object.keys(POS_FILES)) {
    const others = new Set(wordnet.senses(b, pos));
    for (const key of wordnet.senses(a, pos)) {
      if (!others.has(key)) continue;
      const lemmas = wordnet.synset(key).lemmas;
      if (lemmas.includes(a) && lemmas.includes(b)) return true;
    }
  }
  return false;
}

function sharedBaseForm(a, b, wordnet) {
  const basesA = new Set([a, ...wordnet.allBaseForms(a)]);
  return [b, ...wordnet.allBaseForms(b)].find((x) => basesA.has(x));
}

// Why two spellings are not homophones, or '': they must sound alike in the CMU dictionary and
// differ in meaning, so spelling variants (color, colour) and forms of one word (born, borne) fail.
export function homophoneFlaw(a, b, sources) {
  const { wordnet, pronunciations } = sources;
  if (sharedPronunciations(a, b, pronunciations).length === 0) {
    return 'no pronunciation in common in the CMU dictionary';
  }
  for (const x of new Set([a, ...wordnet.allBaseForms(a)])) {
    for (const y of new Set([b, ...wordnet.allBaseForms(b)])) {
      if (x !== y && shareAnySynset(x, y, wordnet)) {
        return x === a && y === b
          ? 'spelling variants: WordNet puts both in one synset'
          : `spelling variants: WordNet puts "${x}" and "${y}" in one synset`;
      }
    }
  }
  const base = sharedBaseForm(a, b, wordnet);
  if (base) return `both are forms of "${base}"`;
  return '';
}

// Why two words that share a synset are one word spelled two ways, or '' (gray, grey).
export function synonymVariantFlaw(a, b, sources) {
  if (sharedPronunciations(a, b, sources.pronunciations).length > 0) {
    return 'spelling variants: they sound the same';
  }
  return '';
}

// Why the pair is not attested as a level of the type, or ''.
export function relationFlaw(type, given, answer, sources) {
  const { wordnet } = sources;
  if (type === 'antonyms') {
    if (antonymLinks(given, answer, wordnet).length === 0) {
      return 'no antonym link between them in WordNet (in a sense fit for a level)';
    }
    return '';
  }
  if (type === 'homophones') return homophoneFlaw(given, answer, sources);
  if (type === 'synonyms') {
    if (sharedSynsets(given, answer, wordnet).length === 0) {
      return 'no WordNet synset holds both (in a sense fit for a level)';
    }
    return formsFlaw(given, answer, wordnet) || synonymVariantFlaw(given, answer, sources);
  }
  throw new Error(`unknown list type ${type}`);
}
