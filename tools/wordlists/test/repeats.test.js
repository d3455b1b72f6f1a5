// Repetition within a list, on small fixtures, with WordNet's base forms.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { arrangeLevels, derives, dropsRepeat, inflects, repetitionFaults, repetitionFigures } from '../lib/repeats.js';
import { loadSources } from '../lib/sources.js';

let sources;
let wordnet;
before(async () => {
  sources = await loadSources();
  ({ wordnet } = sources);
});

const levels = (text) =>
  text.split(' ').map((l) => {
    const [given, answer] = l.split('-');
    return { given, answer };
  });
const names = (list) => list.map((l) => `${l.given}-${l.answer}`).join(' ');
// Levels of made-up words that share nothing with any other level.
const fillers = (n, from = 0) =>
  Array.from({ length: n }, (_, i) => `w${from + i}-x${from + i}`).join(' ');

test('an inflected pair repeats its base pair; other pairs do not', () => {
  const cases = [
    ['night-knight', 'nights-knights', true],
    ['big-large', 'bigger-larger', true],
    ['big-large', 'large-big', false], // the same pair
    ['night-knight', 'night-day', false], // one word in common only
  ];
  for (const [p, q, expected] of cases) {
    assert.equal(inflects(levels(p)[0], levels(q)[0], wordnet), expected, `${p} ${q}`);
  }
});

test('play order keeps a word away from the levels just before it', () => {
  assert.equal(
    names(arrangeLevels(levels('bad-good good-fine hot-cold up-down'), sources)),
    'bad-good hot-cold up-down',
  );
  assert.equal(
    names(arrangeLevels(levels('bad-good good-fine hot-cold up-down'), sources, { gap: 2 })),
    'bad-good hot-cold up-down good-fine',
  );
  // Base forms count: knights soon after knight would give it away.
  assert.equal(
    names(arrangeLevels(levels('two-too night-knight knights-days sea-see'), sources, { spacing: 0, gap: 1 })),
    'two-too night-knight sea-see knights-days',
  );
});

test('an inflected repeat waits until it is far enough from its pair, or is left out', () => {
  const order = arrangeLevels(levels(`two-too night-knight nights-knights ${fillers(5)}`), sources, { spacing: 4, gap: 1 });
  assert.equal(
    names(order),
    'two-too night-knight w0-x0 w1-x1 w2-x2 nights-knights w3-x3 w4-x4',
  );
  const short = arrangeLevels(levels('two-too night-knight nights-knights'), sources, { spacing: 4, gap: 1 });
  assert.equal(names(short), 'two-too night-knight');
});

test('repetition faults name the line', () => {
  const cases = [
    ['antonyms', `bad-good ${fillers(9)} good-evil`, /^11: shares a word with "bad-good" on line 1, less than 11/],
    ['antonyms', `bad-good ${fillers(10)} good-evil ${fillers(10, 10)} good-fine`, /^23: "good" \(or a form of it\) is in more than 2/],
    ['synonyms', 'big-large hot-warm bigger-larger', /^3: only inflects "big-large" on line 1/],
    ['synonyms', 'sick-ill hot-warm sickness-illness', /^3: derives from "sick-ill" on line 1$/],
    ['homophones', 'night-knight two-too nights-knights', /^3: inflects .* less than 40 levels/],
  ];
  for (const [type, text, expected] of cases) {
    const faults = repetitionFaults(type, levels(text), sources).map(([l, m]) => `${l}: ${m}`);
    assert.ok(faults.some((f) => expected.test(f)), `${text}: ${JSON.stringify(faults)}`);
  }
  assert.deepEqual(repetitionFaults('antonyms', levels(`bad-good ${fillers(10)} good-evil`), sources), []);
});

test('no more than two levels rest on one meaning', () => {
  const cases = [
    // just, only, simply and merely: one synset
    ['synonyms', 'just-only only-simply', 'simply-merely', true],
    ['synonyms', 'just-only', 'simply-merely', false],
    // WordNet opposes large-small and big-little, in the same two synsets
    ['antonyms', 'big-little small-large', 'big-small', true],
    // big-small holds only through big for large: after big-little it says nothing new
    ['antonyms', 'big-little', 'big-small', true],
    ['antonyms', 'hot-cold', 'big-small', false],
    // a third level on "increase" by inflection
    ['antonyms', 'increase-decrease increased-reduced', 'increases-drops', true],
    ['antonyms', 'big-little small-large', 'hot-cold', false],
  ];
  for (const [type, chosen, pair, dropped] of cases) {
    const got = dropsRepeat(type, levels(pair)[0], levels(chosen), sources);
    assert.equal(got, dropped, `${type}: ${pair} after ${chosen}`);
  }
  const text = `just-only ${fillers(40)} simply-merely ${fillers(40, 40)} just-simply`;
  const faults = repetitionFaults('synonyms', levels(text), sources);
  assert.deepEqual(faults.map(([line, m]) => `${line}: ${m}`), ['83: rests on a meaning that 2 earlier levels use']);
  // Two levels on one meaning come far apart.
  const close = repetitionFaults('synonyms', levels(`just-only ${fillers(10)} simply-merely`), sources);
  assert.deepEqual(close.map(([line, m]) => `${line}: ${m}`), [
    '12: rests on the meaning of "just-only" on line 1, less than 40 levels before',
  ]);
});

test('the figures count neighbours, uses and repeats with their distances', () => {
  const figures = repetitionFigures(levels('night-knight two-too nights-knights sea-see too-to'), wordnet);
  assert.equal(figures.adjacent, 0);
  assert.equal(figures.mostUses, 2);
  assert.deepEqual(figures.repeats, ['night-knight>nights-knights 2', 'too 3']);
});

test('a level built on words derived from an earlier one waits until it is far enough away', () => {
  const cases = [
    ['explicit-implicit', 'explicitly-implicitly', true],
    ['simple-complex', 'simplicity-complexity', true],
    ['simple-complex', 'complexity-simplicity', true],
    ['big-large', 'bigger-larger', false], // an inflection, not a derivation
    ['simple-complex', 'simplicity-plain', false], // one word only
  ];
  for (const [p, q, expected] of cases) {
    assert.equal(derives(levels(p)[0], levels(q)[0], wordnet), expected, `${p} ${q}`);
  }
  assert.equal(
    names(arrangeLevels(levels(`up-down simple-complex simplicity-complexity ${fillers(4)}`), sources, { spacing: 3, gap: 1 })),
    'up-down simple-complex w0-x0 w1-x1 simplicity-complexity w2-x2 w3-x3',
  );
  // In synonyms it is out wherever it comes; in antonyms one such level may come far after its
  // pair when both its words are common, and only one per pair.
  const faultCases = [
    ['synonyms', `sick-ill ${fillers(50)} sickness-illness`, ['52: derives from "sick-ill" on line 1']],
    ['antonyms', `up-down simple-complex ${fillers(50)} simplicity-complexity`, []],
    ['antonyms', `simple-complex ${fillers(10)} simplicity-complexity`, ['12: derives from "simple-complex" on line 1, less than 40 levels before']],
    ['antonyms', `soft-hard ${fillers(50)} softness-hardness`, ['52: derives from "soft-hard" on line 1 and "hardness" is not a common word']],
    [
      'antonyms',
      `happy-sad ${fillers(50)} happiness-sadness ${fillers(50, 50)} happily-sadly`,
      ['103: derives from "happy-sad" on line 1, as "happiness-sadness" on line 52 already does'],
    ],
  ];
  for (const [type, text, expected] of faultCases) {
    const faults = repetitionFaults(type, levels(text), sources).map(([line, m]) => `${line}: ${m}`);
    assert.deepEqual(faults, expected, text.replace(/ (w\d+-x\d+ )+/g, ' ... '));
  }
  assert.equal(dropsRepeat('antonyms', levels('softness-hardness')[0], levels('soft-hard'), sources), true);
  assert.equal(dropsRepeat('antonyms', levels('simplicity-complexity')[0], levels('simple-complex'), sources), false);
  assert.equal(dropsRepeat('homophones', levels('knightly-nightly')[0], levels('knight-night'), sources), false);
});

test('three words paired every way: the third pair is left out or comes far after the others', () => {
  const chosen = levels('tell-say just-only only-simply');
  assert.equal(dropsRepeat('synonyms', levels('simply-just')[0], chosen, sources), true);
  const text = `tell-say just-only ${fillers(10)} only-simply ${fillers(10, 10)} simply-just`;
  assert.ok(
    repetitionFaults('synonyms', levels(text), sources).some(
      ([line, m]) => line === 24 && m === 'its two words are paired on lines 2 and 13',
    ),
  );
  assert.equal(
    names(arrangeLevels(levels(`two-too cent-sent sent-scent scent-cent ${fillers(4)}`), sources, { spacing: 3, gap: 1 })),
    'two-too cent-sent w0-x0 sent-scent w1-x1 w2-x2 scent-cent w3-x3',
  );
  const close = levels('two-too cent-sent w0-x0 sent-scent w1-x1 scent-cent');
  assert.ok(
    repetitionFaults('homophones', close, sources).some(([, m]) => /paired on .* less than 40 levels before/.test(m)),
  );
});
