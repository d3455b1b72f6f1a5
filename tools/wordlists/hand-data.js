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

// Meanings of words WordNet lacks or knows only in another use (closed-class words), for the
// level-complete panel: at most 60 characters each.
export const HAND_MEANINGS = new Map([
  ['no', 'not any; the word for refusing or denying'],
  ['to', 'toward; also marks the verb that follows (to go)'],
  ['there', 'in or at that place'],
  ['their', 'belonging to them'],
  ['for', 'meant to be given to; in favour of; because of'],
  ['hi', 'a greeting, like hello'],
  ['by', 'beside; through the work of (a book by her)'],
  ['our', 'belonging to us'],
  ['ours', 'the one or ones belonging to us'],
  ['bye', 'goodbye'],
  ['where', 'in or to which place'],
  ['oh', 'a cry of surprise, pain or understanding'],
  ['through', 'in at one side and out at the other'],
  ['whether', 'if (used to give a choice: whether or not)'],
  ['which', 'what one of a known set'],
  ['would', 'past of will; used for what might happen'],
  ['be', 'to exist; to have a quality (be happy)'],
  ['some', 'an amount or number that is not stated'],
  ['we', 'the speaker and others'],
  ['none', 'not one; not any'],
  ['hey', 'a call to get attention'],
  ['so', 'very; in this way; and therefore'],
  ['not', 'the word that turns a statement into its denial'],
  ['or', 'joins choices (tea or coffee)'],
  ['him', 'that man or boy (as object: I saw him)'],
  ['might', 'past of may; used for what is possible'],
  ['least', 'smallest in amount or degree'],
  ['per', 'for each (ten miles per hour)'],
  ['while', 'during the time that'],
  ['you', 'the person or people spoken to'],
  ['your', 'belonging to you'],
  ['one', 'the number 1; a single thing'],
  ['past', 'gone by; beyond in place or time'],
  ['much', 'a great amount'],
  ['many', 'a large number of'],
  ['few', 'not many'],
  ['most', 'the greatest amount or number'],
  ['less', 'a smaller amount'],
  ['more', 'a greater amount or number'],
  ['other', 'not this one; a different one'],
  ['same', 'not different; identical'],
  ['up', 'to or at a higher place'],
  ['down', 'to or at a lower place'],
  ['on', 'switched on; working'],
  ['off', 'switched off; not working'],
  ['inside', 'the inner part or side'],
  ['outside', 'the outer part or side'],
  ['above', 'higher than; over'],
  ['below', 'lower than; under'],
]);
