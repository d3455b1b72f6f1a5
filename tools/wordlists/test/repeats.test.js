// Repetition within a list, on small fixtures, with WordNet's base forms.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { arrangeLevels, derives, dropsRepeat, inflects, repetitionFaults, repetitionFigures } from '../lib/repeats.js';
import { loadSources } from '../lib/sources.js';

let wordnet;
before(async () => {
  ({ wordnet } = await loadSources());
});

const levels = (text) =>
  text.split(' ').map((l) => {
    const [given, answer] = l.split('-');
    return { given, answer };
  });
const names = (list) => list.map((l) => `${l.given}-${l.answer}`).join(' ');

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

test('play order moves a level that shares a word with the one before it', () => {
  assert.equal(
    names(arrangeLevels(levels('bad-good good-fine hot-cold up-down'), wordnet)),
    'bad-good hot-cold good-fine up-down',
  );
  // Base forms count: knights after knight would give it away.
  assert.equal(
    names(arrangeLevels(levels('two-too night-knight knights-days sea-see'), wordnet, 0)),
    'two-too night-knight sea-see knights-days',
  );
});

test('an inflected repeat waits until it is far enough from its pair, or is left out', () => {
  const fillers = Array.from({ length: 5 }, (_, i) => `w${i}-x${i}`).join(' ');
  const order = arrangeLevels(levels(`two-too night-knight nights-knights ${fillers}`), wordnet, 4);
  assert.equal(
    names(order),
    'two-too night-knight w0-x0 w1-x1 w2-x2 nights-knights w3-x3 w4-x4',
  );
  const short = arrangeLevels(levels('two-too night-knight nights-knights'), wordnet, 4);
  assert.equal(names(short), 'two-too night-knight');
});

test('repetition faults name the line', () => {
  const cases = [
    ['antonyms', 'bad-good good-evil', /^2: shares a word with the level before it, "bad-good"/],
    ['antonyms', 'bad-good up-down good-evil hot-cold good-fine', /^5: "good" is in more than 2/],
    ['synonyms', 'big-large hot-warm bigger-larger', /^3: only inflects "big-large" on line 1/],
    ['homophones', 'night-knight two-too nights-knights', /^3: inflects .* less than 40 levels/],
  ];
  for (const [type, text, expected] of cases) {
    const faults = repetitionFaults(type, levels(text), wordnet).map(([l, m]) => `${l}: ${m}`);
    assert.ok(faults.some((f) => expected.test(f)), `${text}: ${JSON.stringify(faults)}`);
  }
  assert.deepEqual(repetitionFaults('antonyms', levels('bad-good up-down good-evil'), wordnet), []);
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
  const fillers = Array.from({ length: 4 }, (_, i) => `w${i}-x${i}`).join(' ');
  assert.equal(
    names(arrangeLevels(levels(`up-down simple-complex simplicity-complexity ${fillers}`), wordnet, 3)),
    'up-down simple-complex w0-x0 w1-x1 simplicity-complexity w2-x2 w3-x3',
  );
  const faults = repetitionFaults('antonyms', levels('up-down simple-complex simplicity-complexity'), wordnet);
  assert.deepEqual(faults.map(([line]) => line), [3]);
  assert.match(faults[0][1], /derives from "simple-complex" on line 2/);
});

test('three words paired every way: the third pair is left out or comes far after the others', () => {
  const chosen = levels('tell-say just-only only-simply');
  assert.equal(dropsRepeat('synonyms', levels('simply-just')[0], chosen, wordnet), true);
  assert.equal(dropsRepeat('synonyms', levels('simply-merely')[0], chosen, wordnet), false);
  assert.deepEqual(
    repetitionFaults('synonyms', levels('tell-say just-only w0-x0 only-simply w1-x1 simply-just'), wordnet),
    [[6, 'its two words are paired on lines 2 and 4']],
  );
  const fillers = Array.from({ length: 4 }, (_, i) => `w${i}-x${i}`).join(' ');
  assert.equal(
    names(arrangeLevels(levels(`two-too cent-sent sent-scent scent-cent ${fillers}`), wordnet, 3)),
    'two-too cent-sent w0-x0 sent-scent w1-x1 w2-x2 scent-cent w3-x3',
  );
  const close = levels('two-too cent-sent w0-x0 sent-scent w1-x1 scent-cent');
  assert.match(repetitionFaults('homophones', close, wordnet)[0][1], /less than 40 levels before/);
});
