// These tests read the real sources (WordNet under /usr/share/wordnet and the npm packages).
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { britishSpelling, formsFlaw, homophoneFlaw, pairShapeFlaw, relationFlaw, soundKey, wordFlaw } from '../lib/rules.js';
import { loadSources } from '../lib/sources.js';

let sources;
before(async () => {
  sources = await loadSources();
});

test('words a level may use', () => {
  for (const word of ['good', 'knew', 'their', 'cells', 'happily']) {
    assert.equal(wordFlaw(word, sources), '', word);
  }
});

test('a word both small word lists know may be rarer than the limit', () => {
  // steeple (rank 26825) is in both SCOWL size-35 lists; quixotic (40578) only in the size-50.
  assert.equal(wordFlaw('steeple', sources), '');
  assert.equal(wordFlaw('grey', sources), '');
  assert.match(wordFlaw('quixotic', sources), /not among the 20000/);
});

test('words no level may use, with the reason', () => {
  const cases = [
    ['Good', /lower-case/],
    ['mary', /not in both the American and the British word lists/], // a name: capitals only
    // Spellings only one side uses, and a word only one list knows.
    ['gray', /not in both the American and the British word lists/],
    ['colour', /not in both/],
    ['criticize', /not in both/],
    ['mr', /no vowel/],
    ['thee', /archaic/],
    ['damn', /profanity/],
    ['cocks', /profanity/],
    ['bountiful', /SUBTLEX/], // rank 20,000: only just common
    ['quixotic', /not among the 20000 .* nor in both small word lists/],
    ['xyzzyq', /not in SUBTLEX/],
  ];
  for (const [word, reason] of cases) {
    if (word === 'bountiful') {
      // Rank 20000: inside the limit; and in both small lists, so inside any limit.
      assert.equal(wordFlaw(word, sources), '', 'rank 20000 is inside the limit');
      assert.equal(wordFlaw(word, sources, 19999), '');
      assert.equal(wordFlaw('quixotic', sources, 40578), '', 'quixotic at its own rank');
      assert.match(wordFlaw('quixotic', sources, 40577), /SUBTLEX/);
      continue;
    }
    assert.match(wordFlaw(word, sources), reason, word);
  }
});

test('synonyms that are forms of one another', () => {
  const cases = [
    ['quick', 'quickly', /inside/],
    ['mouse', 'mice', /forms of "mouse"/],
    ['begin', 'beginning', /inside/],
    ['permit', 'permission', /derives|stem/],
    ['big', 'large', ''],
    // Compounds on one word: the shared head gives the answer away.
    ['daylight', 'daytime', /built on "day"/],
    ['anyway', 'anyhow', /built on "any"/],
    ['somewhere', 'someplace', /built on "some"/],
    ['panic', 'pants', ''], // pan is a word, but ic and ts are not
    ['cemetery', 'graveyard', ''],
  ];
  for (const [a, b, reason] of cases) {
    const flaw = formsFlaw(a, b, sources.wordnet);
    if (reason === '') assert.equal(flaw, '', `${a}-${b}`);
    else assert.match(flaw, reason, `${a}-${b}`);
  }
});

test('homophones must sound alike and differ in meaning', () => {
  assert.equal(homophoneFlaw('two', 'too', sources), '');
  assert.match(homophoneFlaw('color', 'colour', sources), /spelling variants/);
  assert.match(homophoneFlaw('travelers', 'travellers', sources), /spelling variants/);
  assert.match(homophoneFlaw('born', 'borne', sources), /forms of/);
  assert.match(homophoneFlaw('two', 'tree', sources), /no pronunciation/);
});

test('each relation is proved in its source', () => {
  assert.equal(relationFlaw('antonyms', 'bad', 'good', sources), '');
  assert.match(relationFlaw('antonyms', 'good', 'fine', sources), /antonym/);
  assert.equal(relationFlaw('synonyms', 'last', 'final', sources), '');
  assert.match(relationFlaw('synonyms', 'last', 'good', sources), /synset/);
  assert.match(relationFlaw('synonyms', 'gray', 'grey', sources), /spelling variants/);
  assert.equal(relationFlaw('homophones', 'knew', 'new', sources), '');
});

test('an answer spelled another way in British English may only be the given word', () => {
  const cases = [
    ['center', 'centre'],
    ['colorless', 'colourless'],
    ['meager', 'meagre'],
    ['analyze', 'analyse'],
    ['traveled', 'travelled'],
    ['fulfill', 'fulfil'],
    ['maneuver', 'manoeuvre'],
    ['grays', 'greys'],
    ['water', ''], // watre is no word
    ['install', ''], // the same in both
    ['sucker', ''],
    ['hello', ''],
  ];
  for (const [word, british] of cases) assert.equal(britishSpelling(word, sources.wordnet), british, word);
  assert.match(pairShapeFlaw('middle', 'center', sources.wordnet), /"center" is spelled "centre" in British/);
  assert.equal(pairShapeFlaw('center', 'middle', sources.wordnet), '');
});

test('careful speech: reduced vowels after the stress are one sound, before it they are not', () => {
  const key = (w) => soundKey(sources.pronunciations.get(w)[0]);
  assert.equal(key('profits'), key('prophets'));
  assert.equal(key('complement'), key('compliment'));
  assert.equal(key('cereal'), key('serial')); // secondary stress counts as none
  assert.notEqual(key('affect'), key('effect'));
  assert.equal(homophoneFlaw('profits', 'prophets', sources), '');
});
