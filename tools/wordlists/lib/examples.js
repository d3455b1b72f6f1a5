// Examples of a word in use, in the sense of a WordNet synset: the quoted sentences of the
// synset's gloss ("the last time I saw Paris"). A synonym level shows one for each word, so that
// the panel teaches how each is used; a pair WordNet never shows both words of in that sense is
// no level (the words are not seen to replace each other there).
import { HAND_EXAMPLES } from '../hand-meanings.js';
import { formsOf } from './repeats.js';

// The longest example the level-complete panel shows, in characters.
export const EXAMPLE_MAX_CHARS = 50;

// The quoted examples of a gloss, as written, without an attribution ("... - Shakespeare").
export function glossExamples(gloss) {
  return [...gloss.matchAll(/"([^"]+)"/g)]
    .map((m) => m[1].replace(/\s+-+\s*[A-Z][^"]*$/, '').replace(/\s+/g, ' ').trim())
    .filter((e) => e !== '');
}

// True when the example holds the word or a form of it (stairs for steps is no form; walked for
// walk is).
export function holdsWord(example, word, wordnet) {
  const words = example.toLowerCase().match(/[a-z]+/g) || [];
  return words.some((w) => w === word || formsOf(w, wordnet).has(word));
}

// The example of the synset `key` the word is shown in, or '': one written by hand
// (HAND_EXAMPLES), else the shortest of WordNet's that holds it and fits the panel, the first of
// equal length.
export function exampleOf(word, key, wordnet) {
  const hand = HAND_EXAMPLES.get(`${word} ${key[0]} ${wordnet.senseNumber(word, key)}`);
  if (hand) {
    if (!holdsWord(hand, word, wordnet)) {
      throw new Error(`hand-meanings.js: HAND_EXAMPLES "${word}": the example "${hand}" does not hold the word`);
    }
    return hand;
  }
  const fits = glossExamples(wordnet.synset(key).gloss).filter(
    (e) => e.length <= EXAMPLE_MAX_CHARS && holdsWord(e, word, wordnet),
  );
  return fits.reduce((best, e) => (best === '' || e.length < best.length ? e : best), '');
}
