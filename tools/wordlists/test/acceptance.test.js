// The rules that keep levels a player accepts at once, each on pairs that show it, against the
// real sources (WordNet, the CMU dictionary, espeak-ng's RP voice).
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { acceptanceFlaw } from '../lib/acceptance.js';
import { loadSources } from '../lib/sources.js';

let sources;
before(async () => {
  sources = await loadSources();
});

function check(type, cases) {
  for (const [given, answer, reason] of cases) {
    const flaw = acceptanceFlaw(type, given, answer, sources);
    if (reason === '') assert.equal(flaw, '', `${given}-${answer}`);
    else assert.match(flaw, reason, `${given}-${answer}`);
  }
}

test('antonyms hold in senses a player thinks of, as one part of speech, in plain words', () => {
  check('antonyms', [
    ['hot', 'cold', ''],
    ['day', 'night', ''], // daytime is day's fourth sense but well used
    ['give', 'take', ''],
    ['ripe', 'green', /"green" has this meaning only as a minor sense/],
    ['extinct', 'active', /minor sense|narrow use/],
    ['profit', 'lose', /"lose" has this meaning only as a minor sense/],
    ['deficit', 'lead', /"deficit" is mostly a noun, "lead" a verb/],
    ['chronic', 'acute', ''], // filed under medicine, but an everyday opposite by hand
    ['defendant', 'plaintiff', /jargon of law/],
    ['start', 'stop', ''], // start's sense against stop is not its first, but well used
    ['like', 'dislike', /"dislike" is "like" with the prefix dis-/],
    ['fat', 'nonfat', /with the prefix non-/],
    ['fame', 'infamy', /with the prefix in-/],
    ['aunt', 'uncle', ''], // aunt is not uncle with a prefix
    ['friend', 'enemy', ''], // linked as allies and foes: an everyday opposite by hand
    ['gain', 'loss', ''], // the same, across a verb and a noun
    ['stand', 'lie', /two postures/],
    ['sit', 'stand', /two postures/],
  ]);
});

test('a word may stand in for the word WordNet opposes when it is as common, in its first sense', () => {
  check('antonyms', [
    ['big', 'small', ''], // big for large (large-small)
    ['never', 'always', ''], // always for ever
    ['easy', 'hard', ''], // hard for difficult
    ['victory', 'licking', /"licking" stands in for "defeat" but is said far less often/],
    ['rapidly', 'slowly', ''], // rapidly for quickly: far rarer, but seen in that sense 40 times
    ['repair', 'bust', /"bust" stands in for "break" but is said far less often/],
    ['fix', 'bust', /both words only stand in/], // fix for repair, bust for break
    ['health', 'sickness', /both words only stand in/], // WordNet opposes wellness, unwellness
    ['brave', 'cautious', /"brave" is seldom a noun/], // brave for bold, as nouns
    ['lift', 'lower', /not the first of "raise"/], // lift is raise only in its second sense
    ['launch', 'abolish', /only a late synonym of "establish"/],
    ['foolishness', 'wisdom', /seldom seen in use/], // foolishness for folly
  ]);
});

test('homophones sound alike in careful American and British speech', () => {
  check('homophones', [
    ['two', 'too', ''],
    ['night', 'knight', ''],
    ['one', 'won', ''], // espeak's northern "one" is corrected by hand
    ['marry', 'merry', /Received Pronunciation/],
    ['very', 'vary', /Received Pronunciation/],
    ['air', 'err', /Received Pronunciation/],
    ['affect', 'effect', /CMU dictionary differ|Received Pronunciation/],
    ['desert', 'dessert', /first pronunciations in the CMU dictionary differ/],
    ['vice', 'vise', /Received Pronunciation/],
    ['mucus', 'mucous', /derives one word from the other/],
    ['profits', 'prophets', ''], // the CMU dictionary writes their last vowels two ways
    ['guerrilla', 'gorilla', ''], // espeak's RP is corrected by hand
    ['coop', 'coupe', /Received Pronunciation/],
  ]);
});

test('toilet words are out of every list', () => {
  check('homophones', [
    ['we', 'wee', /"wee" is a toilet word/],
    ['lieu', 'loo', /"loo" is a toilet word/],
    ['pea', 'pee', /"pee" is a toilet word/],
  ]);
  // Stale is an adjective; its verb, of horses, is only a kind of urinating.
  check('antonyms', [['fresh', 'stale', '']]);
  check('synonyms', [['toilet', 'lavatory', /toilet word/]]);
});

test('synonyms are two everyday names for one thing', () => {
  check('synonyms', [
    ['big', 'large', ''],
    ['doctor', 'physician', ''],
    ['car', 'auto', /"auto" is a clipping of "automobile"/],
    ['baby', 'babe', /is a variant of "bab/],
    ['lad', 'fella', /"fella" is a variant of "fel/],
    ['frog', 'toad', /group of kinds of animals or plants/],
    // Both must be seen in use in the sense (a WordNet example, or one by hand): a pair only one
    // of whose words WordNet shows there does not swap in ordinary use.
    ['mistake', 'fault', /WordNet shows "fault" in no example of this sense/],
    ['cry', 'scream', /WordNet shows "cry" in no example/],
    ['defy', 'withstand', /WordNet shows "withstand" in no example/],
  ]);
});
