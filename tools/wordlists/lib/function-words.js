// Closed-class words: WordNet holds only nouns, verbs, adjectives and adverbs, so pronouns,
// determiners, prepositions, conjunctions, auxiliaries and interjections are listed here to count
// as real lower-case English words (they are never proper nouns).
export const FUNCTION_WORDS = new Set(
  `
a about above across after against all along although am among an and another any anybody
anyone anything are around as at be because been before behind being below beneath beside
besides between beyond both but by can could did do does doing done down during each either
every everybody everyone everything few for from had has have having he her hers herself him
himself his how however i if in inside into is it its itself least less like many me might
mine more most much must my myself neither no nobody none nor not nothing of off on once one
onto or other others our ours ourselves out over own past per plus round same several shall
she should since so some somebody someone something such than that the their theirs them
themselves then there these they this those though through throughout till to toward towards
under underneath unless unlike until up upon us via was we were what whatever when whenever
where wherever whether which while who whoever whom whose why will with within without would
yes yet you your yours yourself yourselves
ah aha bye hello hey hi oh ooh ow wow yeah
`
    .split(/\s+/)
    .filter((w) => w.length > 0),
);

// Old forms that WordNet either lacks or does not mark; players should not meet them as levels.
export const ARCHAIC_WORDS = new Map([
  ['thee', 'archaic pronoun'],
  ['thou', 'archaic pronoun'],
  ['thy', 'archaic pronoun'],
  ['thine', 'archaic pronoun'],
  ['ye', 'archaic pronoun'],
  ['hath', 'archaic verb form'],
  ['doth', 'archaic verb form'],
  ['shalt', 'archaic verb form'],
  ['ere', 'archaic preposition'],
  ['oft', 'archaic adverb'],
  ['whence', 'archaic adverb'],
  ['hither', 'archaic adverb'],
  ['thither', 'archaic adverb'],
  ['yon', 'archaic adverb'],
  ['nay', 'archaic adverb'],
  ['yea', 'archaic adverb'],
  ['tis', 'archaic contraction'],
  ['twas', 'archaic contraction'],
]);
