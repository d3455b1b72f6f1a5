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

test('words no level may use, with the reason', () => {
  const cases = [
    ['Good', /lower-case/],
    ['mary', /proper noun|not a common English word/],
    ['mr', /no vowel/],
    ['thee', /archaic/],
    ['damn', /profanity/],
    ['cocks', /profanity/],
    ['bountiful', /SUBTLEX/], // rank 19,999: only just common
    ['quixotic', /not among the 20000/],
    ['xyzzyq', /not in SUBTLEX/],
  ];
  for (const [word, reason] of cases) {
    if (word === 'bountiful') {
      assert.equal(wordFlaw(word, sources), '', 'rank 19999 is inside the limit');
      assert.match(wordFlaw(word, sources, 19998), reason);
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
