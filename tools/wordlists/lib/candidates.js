// Collects the candidate pairs of each game type from the sources and applies the builder's
// quality rules: the attested relation comes first (rules.js), then the filters that keep levels
// a player can enjoy. Every pair comes out as {a, b} with a < b.
import { KNOWN_SPELLINGS } from '../hand-data.js';
import { FUNCTION_WORDS } from './function-words.js';
import {
  antonymLinks,
  formsFlaw,
  homophoneFlaw,
  pairKey,
  sharedSynsets,
  soundKey,
  synonymVariantFlaw,
  wordFlaw,
} from './rules.js';
import { POS_FILES } from './wordnet.js';

const SINGLE_WORD = /^[a-z]+$/;

function makeWordCheck(sources, { rankLimit, commonRankLimit }) {
  const cache = new Map();
  return (word) => {
    if (!cache.has(word)) cache.set(word, wordFlaw(word, sources, rankLimit, commonRankLimit) === '');
    return cache.get(word);
  };
}

function addPair(map, x, y) {
  const [a, b] = x < y ? [x, y] : [y, x];
  const key = pairKey(a, b);
  if (!map.has(key)) map.set(key, { a, b });
}

// Antonyms: the lemmas of two synsets WordNet opposes. Pairs where one word holds the other
// (happy, unhappy) are left out: the given word would spell most of the answer.
export function antonymCandidates(sources, limits) {
  const { wordnet } = sources;
  const fit = makeWordCheck(sources, limits);
  const found = new Map();
  for (const synset of wordnet.synsets.values()) {
    for (const p of synset.pointers) {
      if (p.symbol !== '!' || p.source === 0) continue;
      for (const x of synset.lemmas) {
        for (const y of wordnet.synset(p.target).lemmas) {
          if (!SINGLE_WORD.test(x) || !SINGLE_WORD.test(y) || x === y) continue;
          if (x.includes(y) || y.includes(x) || found.has(pairKey(x, y))) continue;
          if (!fit(x) || !fit(y)) continue;
          if (antonymLinks(x, y, wordnet).length === 0) continue;
          addPair(found, x, y);
        }
      }
    }
  }
  return [...found.values()];
}

// A homophone word a player knows: a closed-class word, or one the semantic concordance has seen
// in use, or else one that subtitles do not mostly capitalise (a name such as Harry, Graham)
// and that is longer than two letters (two-letter words that are not function words are notes,
// letters and abbreviations: la, ti, xi, el); or one on the hand list of known words.
function isKnownSpelling(word, sources) {
  const { wordnet, capitalised } = sources;
  if (FUNCTION_WORDS.has(word) || KNOWN_SPELLINGS.has(word) || wordnet.isTagged(word)) return true;
  return !capitalised.has(word) && word.length > 2;
}

// Homophones. Besides the rules, the shared pronunciation must be the first (main) one of at
// least one of the two words, which drops pairs made only of casual variants (are, or), and both
// spellings must be ones a player knows.
export function homophoneCandidates(sources, limits) {
  const { pronunciations, ranks } = sources;
  const wordCheck = makeWordCheck(sources, limits);
  const fit = (word) => wordCheck(word) && isKnownSpelling(word, sources);
  const bySound = new Map();
  for (const [word, phones] of pronunciations) {
    if (!SINGLE_WORD.test(word) || !ranks.has(word) || !fit(word)) continue;
    for (const p of phones.map(soundKey)) {
      if (!bySound.has(p)) bySound.set(p, []);
      bySound.get(p).push(word);
    }
  }
  const found = new Map();
  for (const [sound, words] of [...bySound].sort((x, y) => (x[0] < y[0] ? -1 : 1))) {
    const sorted = [...new Set(words)].sort();
    for (let i = 0; i < sorted.length; i++) {
      for (let j = i + 1; j < sorted.length; j++) {
        const [a, b] = [sorted[i], sorted[j]];
        const main = soundKey(pronunciations.get(a)[0]) === sound || soundKey(pronunciations.get(b)[0]) === sound;
        if (!main || homophoneFlaw(a, b, sources)) continue;
        addPair(found, a, b);
      }
    }
  }
  return [...found.values()];
}

// The part of speech in which the semantic concordance tagged the word most often.
function isMainPos(word, pos, wordnet) {
  const here = wordnet.posTagCount(word, pos);
  return Object.keys(POS_FILES).every((other) => wordnet.posTagCount(word, other) <= here);
}

// True when another sense of the word, seen in use as often as the one of `key`, is the one with
// an opposite: poor is first "not rich" to a player, though WordNet's first sense is "pitiable",
// tagged as often, so poor-pathetic is no level.
function tiesWithOpposedSense(word, key, wordnet) {
  const own = wordnet.tagCount(word, key);
  return wordnet.senses(word, key[0]).some((other) => {
    if (other === key || wordnet.tagCount(word, other) < own) return false;
    const synset = wordnet.synset(other);
    return synset.pointers.some(
      (p) => p.symbol === '!' && p.source !== 0 && synset.lemmas[p.source - 1] === word,
    );
  });
}

// A synset is a word's everyday sense when it is the word's first sense, attested in the
// semantic concordance, in the part of speech the word is mostly used in, and not only tied for
// first with a sense that has an opposite. This drops pairs such as fell-hide (a rare noun),
// pitch-sky (a rare verb) or poor-pathetic.
function isEverydaySense(word, key, wordnet) {
  return (
    wordnet.senseNumber(word, key) === 1 &&
    wordnet.tagCount(word, key) > 0 &&
    isMainPos(word, key[0], wordnet) &&
    !tiesWithOpposedSense(word, key, wordnet)
  );
}

// Synonyms. Besides the rules, the shared synset must be the everyday sense of both words, and
// closed-class words (but, just) are left out, since WordNet knows only their adverb uses.
export function synonymCandidates(sources, limits) {
  const { wordnet } = sources;
  const fit = makeWordCheck(sources, limits);
  const found = new Map();
  for (const synset of wordnet.synsets.values()) {
    const words = synset.lemmas.filter(
      (l) => SINGLE_WORD.test(l) && !FUNCTION_WORDS.has(l) && fit(l),
    );
    for (let i = 0; i < words.length; i++) {
      for (let j = i + 1; j < words.length; j++) {
        const [x, y] = [words[i], words[j]];
        if (x === y || found.has(pairKey(x, y))) continue;
        if (formsFlaw(x, y, wordnet) || synonymVariantFlaw(x, y, sources)) continue;
        const everyday = sharedSynsets(x, y, wordnet).some(
          (key) => isEverydaySense(x, key, wordnet) && isEverydaySense(y, key, wordnet),
        );
        if (everyday) addPair(found, x, y);
      }
    }
  }
  return [...found.values()];
}
