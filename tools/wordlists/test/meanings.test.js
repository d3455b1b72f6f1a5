// Meanings for the level-complete panel: cut glosses, the sense each type uses, the file check.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { normaliseRp } from '../lib/speech.js';
import {
  levelMeanings,
  MEANING_MAX_CHARS,
  meaningsFaults,
  meaningsText,
  shortMeaning,
} from '../lib/meanings.js';
import { loadSources } from '../lib/sources.js';

let sources;
before(async () => {
  sources = await loadSources();
});

test('a gloss becomes a short meaning', () => {
  const cases = [
    ['express in words; "He said that he wanted to marry her"', 'express in words'],
    [
      'having desirable or positive qualities especially those suitable for a thing specified',
      'having desirable or positive qualities',
    ],
    [
      '(used especially of persons) having lived for a relatively long time or attained a specific age',
      'having lived for a relatively long time or attained',
    ],
    [
      'a large natural stream of water (larger than a creek); "the river was navigable for 50 miles"',
      'a large natural stream of water (larger than a creek)',
    ],
    ['x'.repeat(70), ''], // one unbreakable word: nothing whole to keep
  ];
  for (const [gloss, expected] of cases) {
    const meaning = shortMeaning(gloss);
    assert.equal(meaning, expected, gloss);
    assert.ok(meaning.length <= MEANING_MAX_CHARS);
  }
});

test('each type takes the sense its level uses', () => {
  assert.deepEqual(levelMeanings('antonyms', 'hot', 'cold', sources), [
    'used of physical heat',
    'having a low or inadequate temperature or feeling',
  ]);
  const [big, large] = levelMeanings('synonyms', 'big', 'large', sources);
  assert.equal(big, large); // the one shared sense
  // Homophones: each word's own first sense; a closed-class word's meaning is written by hand.
  assert.deepEqual(levelMeanings('homophones', 'their', 'there', sources), [
    'belonging to them',
    'in or at that place',
  ]);
  // An inflected word takes its base form's sense in the part of speech of the inflection.
  assert.match(levelMeanings('homophones', 'sores', 'soars', sources)[0], /skin infection/);
});

test('the meanings file is checked line by line against its list', () => {
  const levels = [
    { given: 'hot', answer: 'cold' },
    { given: 'up', answer: 'down' },
  ];
  const good = meaningsText('antonyms', levels, sources);
  assert.deepEqual(meaningsFaults('antonyms', good, levels, sources), []);
  const [first, second] = good.split('\n');
  const cases = [
    [`${first}\n`, /^1: 1 lines, the list has 2 levels/],
    [`${first}\n${second}`, /^2: the file does not end with a line feed/],
    [`${first}\ndown-up\ta\tb\n`, /^2: "down-up" is not the list's level 2/],
    [`${first}\nup-down\t\tb\n`, /^2: no meaning for "up"/],
    [`${first}\nup-down\t${'a '.repeat(40)}\tb\n`, /^2: the meaning of "up" is longer than 60/],
    [`${first}\nup-down only\n`, /^2: not of the form/],
    [`${first}\nup-down\tsomewhere\tb\n`, /^2: the meanings differ from the sources'/],
  ];
  for (const [text, expected] of cases) {
    const faults = meaningsFaults('antonyms', text, levels, sources).map(([l, m]) => `${l}: ${m}`);
    assert.ok(faults.some((f) => expected.test(f)), `${expected}: ${JSON.stringify(faults)}`);
  }
});

test("espeak's RP mnemonics are compared without stress and spelling-only differences", () => {
  const cases = [
    ["t'u:", 't_u:'.replace('_', '')],
    ["'aI@L", 'aI@l'],
    ["b,I2z'A@", 'bIzA@'],
    ["h'aIa#", 'haI@'],
    ["h'aN3z", 'haN@z'],
    ["l'Evi:", 'lEvi'],
    ["D,e@r-", 'De@'],
  ];
  for (const [raw, expected] of cases) assert.equal(normaliseRp(raw), expected, raw);
  assert.notEqual(normaliseRp("m'ari"), normaliseRp("m'Eri")); // marry, merry
});
