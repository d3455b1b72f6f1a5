// Repetition within a list, on small fixtures, with WordNet's base forms.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { arrangeLevels, derives, dropsRepeat, inflects, repetitionFaults, repetitionFigures } from '../lib/repeats.js';
import { loadSources } from '../lib/sources.js';
import { levels, names, fillers } from './level_text.js';

let sources;
let wordnet;
before(async () => {
  sources = await loadSources();
  ({ wordnet } = sources);
});


test('an inflected pair repeats its base pair; other pairs do not', () => {
  const cases = [
    ['night-knight', 'nights-knights', true],
    ['big-large', 'bigger-larger', true],
    ['much-little', 'most-least', true], // degrees WordNet does not lead back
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

test('one level per meaning, and no level that only trades a word for a synonym', () => {
  const cases = [
    // just, only, simply and merely: one synset
    ['synonyms', 'just-only', 'simply-merely', true],
    ['synonyms', 'go-move', 'move-travel', true],
    ['synonyms', 'just-only', 'big-large', false],
    // WordNet opposes large-small and big-little, in the same two synsets
    ['antonyms', 'big-little', 'large-small', true],
    ['antonyms', 'big-little', 'big-small', true], // only through big for large
    ['antonyms', 'hot-cold', 'big-small', false],
    // one word kept, the other traded for a synonym of it
    ['antonyms', 'broad-narrow', 'wide-narrow', true],
    ['synonyms', 'scream-cry', 'cry-yell', true],
    ['antonyms', 'good-bad', 'good-evil', false], // bad and evil: no synset in common
    // a third level on "increase" by inflection
    ['antonyms', 'increase-decrease increased-reduced', 'increases-drops', true],
  ];
  for (const [type, chosen, pair, dropped] of cases) {
    const got = dropsRepeat(type, levels(pair)[0], levels(chosen), sources);
    assert.equal(got, dropped, `${type}: ${pair} after ${chosen}`);
  }
  const faults = (type, text) =>
    repetitionFaults(type, levels(text), sources).map(([line, m]) => `${line}: ${m}`);
  assert.deepEqual(faults('synonyms', `just-only ${fillers(40)} simply-merely`), [
    '42: rests on the meaning of "just-only" on line 1',
  ]);
  assert.deepEqual(faults('antonyms', `onshore-offshore ${fillers(40)} offshore-inshore`), [
    '42: only trades a word of "onshore-offshore" on line 1 for a synonym',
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
    ['strong-weak', 'strength-weakness', true], // strength is the attribute strong and weak name
    ['beautiful-ugly', 'beauty-ugliness', true], // one stem, no WordNet link
    ['joy-sorrow', 'joyful-sorrowful', true], // a short word with an ending
    ['cent-sent', 'scent-cent', false], // cent is inside scent, not its stem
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
  // Out of antonyms and synonyms wherever it comes; in homophones, spaced.
  const faultCases = [
    ['synonyms', `sick-ill ${fillers(50)} sickness-illness`, ['52: derives from "sick-ill" on line 1']],
    ['antonyms', `wise-foolish ${fillers(50)} wisely-foolishly`, ['52: derives from "wise-foolish" on line 1']],
    ['homophones', `knight-night ${fillers(50)} knightly-nightly`, []],
    ['homophones', `knight-night ${fillers(10)} knightly-nightly`, ['12: derives from "knight-night" on line 1, less than 40 levels before']],
  ];
  for (const [type, text, expected] of faultCases) {
    const faults = repetitionFaults(type, levels(text), sources).map(([line, m]) => `${line}: ${m}`);
    assert.deepEqual(faults, expected, text.replace(/ (w\d+-x\d+ )+/g, ' ... '));
  }
  assert.equal(dropsRepeat('antonyms', levels('simplicity-complexity')[0], levels('simple-complex'), sources), true);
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
