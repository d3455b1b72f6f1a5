// Homophone sound families: who belongs to one, how many levels one gives, how far apart, and the
// order in which the list is filled.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { familyFaults, familyFigures, familyOfWord } from '../lib/families.js';
import { arrangeLevels } from '../lib/repeats.js';
import { chooseLevels } from '../lib/select.js';
import { loadSources } from '../lib/sources.js';
import { levels, names, fillers } from './level_text.js';

let sources;
before(async () => {
  sources = await loadSources();
});


test('a family is every word linked by sound, inflection or derivation', () => {
  const cases = [
    ['rain', 'reign', true], // one sound
    ['rain', 'reins', true], // a sound, then an inflection
    ['reigned', 'raining', true], // inflections of words of one sound
    ['sell', 'cellar', true], // derivation: seller sounds like cellar
    ['rain', 'right', false],
    ['night', 'knight', true],
    ['night', 'day', false],
  ];
  for (const [a, b, same] of cases) {
    assert.equal(familyOfWord(a, sources) === familyOfWord(b, sources), same, `${a} ${b}`);
  }
});

// A homophone list's families, with the cap and spacing given.
const limits = (cap, spacing) => [{ kind: 'family', cap, spacing, of: (l) => familyOfWord(l.given ?? l.a, sources) }];

test('a family gives at most its cap of levels, filled one level per family first', () => {
  const ranks = new Map(['two', 'too', 'rain', 'reign', 'rein', 'night', 'knight', 'rains', 'reins', 'sea', 'see'].map((w, i) => [w, i + 1]));
  const pair = (a, b) => (a < b ? { a, b } : { a: b, b: a });
  const candidates = [pair('rain', 'reign'), pair('rain', 'rein'), pair('reign', 'rein'), pair('rains', 'reins'), pair('night', 'knight'), pair('sea', 'see')];
  const chosen = (cap, count) =>
    chooseLevels({ candidates, ranks, first: ['two', 'too'], count, canGive: () => true, families: limits(cap, 0) });
  // Cap 2: three pairs of the rain family are left out.
  assert.equal(chosen(2, 20).length, 5);
  // Four levels: one of each family (two, rain, night, sea) before any second level.
  assert.deepEqual(names(chosen(2, 4)).split(' ').sort(), ['night-knight', 'rain-reign', 'sea-see', 'two-too']);
  assert.equal(chosen(Infinity, 20).length, 7);
});

test('a level of a family comes at least the spacing after the family\'s last level, later levels mixed in', () => {
  const cases = [
    // Nothing else to put between them: the second level waits out the spacing or is left out.
    ['two-too rain-reign rains-reins night-knight', 2, 'two-too rain-reign night-knight rains-reins'],
    ['two-too rain-reign rains-reins night-knight', 3, 'two-too rain-reign night-knight'],
    [`two-too rain-reign rains-reins night-knight ${fillers(6)}`, 4,
      'two-too rain-reign night-knight w0-x0 w1-x1 w2-x2 w3-x3 w4-x4 rains-reins w5-x5'],
    // Three second levels free at once come among the harder first levels, one in three as
    // their share of what is left, not all three in a row.
    [`two-too rain-reign night-knight sea-see rains-reins nights-knights seas-sees ${fillers(6)}`, 2,
      'two-too rain-reign night-knight sea-see w0-x0 w1-x1 rains-reins w2-x2 nights-knights w3-x3 w4-x4 seas-sees w5-x5'],
  ];
  for (const [text, spacing, expected] of cases) {
    assert.equal(names(arrangeLevels(levels(text), sources, { spacing: 0, gap: 1, families: limits(Infinity, spacing) })), expected, text);
  }
});

test('the checker names a family over its cap or too close, with the line', () => {
  const cases = [
    ['two-too rain-reign night-knight rains-reins', 2, 2, []],
    ['two-too rain-reign rains-reins', 2, 2, [[3, /of the family of "rain-reign" on line 2, less than 2 levels before/]]],
    ['two-too rain-reign night-knight rains-reins sea-see reigned-rained', 2, 0, [[6, /one level more of the family of "rain" than the 2 allowed/]]],
  ];
  for (const [text, cap, spacing, expected] of cases) {
    const faults = familyFaults('homophones', levels(text), sources, limits(cap, spacing));
    assert.equal(faults.length, expected.length, `${text}: ${JSON.stringify(faults)}`);
    expected.forEach(([line, message], i) => {
      assert.equal(faults[i][0], line, text);
      assert.match(faults[i][1], message, text);
    });
  }
  assert.deepEqual(familyFaults('antonyms', levels('bad-good bad-evil'), sources), []);
});

test('the family figures: families, second levels and the closest one', () => {
  const f = familyFigures(levels(`two-too rain-reign ${fillers(3)} rains-reins night-knight to-two`), sources);
  assert.equal(f.families, 3 + 3);
  assert.equal(f.later, 2);
  assert.equal(f.largest, 2);
  assert.equal(f.closest.distance, 4);
  assert.equal(names([f.closest.from, f.closest.to]), 'rain-reign rains-reins');
  // rains-reins, then night-knight (no family before) and to-two (after two-too): one in a row.
  assert.equal(f.longestRun, 1);
  assert.equal(f.densest, 2);
  const bunched = familyFigures(levels('two-too rain-reign night-knight rains-reins nights-knights to-two'), sources);
  assert.deepEqual([bunched.longestRun, bunched.densest], [3, 3]);
});
