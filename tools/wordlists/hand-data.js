// Hand data of the word-list builder that no source holds, each entry with its reason.

// Postures are not opposites of one another (stand, sit, lie): an antonym level never pairs two.
export const POSTURE_WORDS = new Set(['stand', 'sit', 'lie', 'kneel', 'crouch', 'squat', 'recline']);

// Opposites every player knows that WordNet links, but in senses its tag counts make look minor
// (friend and enemy as allies and foes), under a subject field (friendly and hostile, of forces),
// or between a verb and a noun use (gain, loss): the link stands as it is. Each with its reason.
export const EVERYDAY_ANTONYMS = new Map([
  ['enemy-friend', 'the everyday sense of both words'],
  ['ally-enemy', 'the everyday sense of both words'],
  ['sour-sweet', 'tastes: the everyday sense of both'],
  ['polite-rude', 'manners: the everyday sense of both'],
  ['strength-weakness', 'the everyday sense of both'],
  ['tame-wild', 'animals: the everyday sense of both'],
  ['cooked-raw', 'food: the everyday sense of both'],
  ['add-subtract', 'sums: the everyday sense of both'],
  ['fail-pass', 'tests: the everyday sense of both'],
  ['married-single', 'the everyday sense of single for a person'],
  ['amateur-professional', 'the everyday sense of both'],
  ['different-similar', 'the everyday sense of both'],
  ['intelligent-stupid', 'the everyday sense of both'],
  ['friendly-hostile', 'the everyday sense of both, not only of forces'],
  ['defense-offense', 'games: the everyday sense of both'],
  ['finish-start', 'races: the everyday sense of both'],
  ['contract-expand', 'the everyday sense of both'],
  ['gain-loss', 'gain is also a noun to a player (weight gain)'],
]);

// Received Pronunciation where espeak-ng's RP voice gives a regional variant, in its normalised
// mnemonics (see lib/speech.js), with the reason.
export const RP_CORRECTIONS = new Map([
  ['one', ['wVn', 'espeak gives the northern wOn; RP says it like won']],
  ['none', ['nVn', 'espeak gives the northern nOn; RP says it like nun']],
]);
