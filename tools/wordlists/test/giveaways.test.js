// Antonyms that differ only by an affix swapped for its opposite: which pairs they are, and
// where a list may hold them.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { affixSwap, giveawayFaults, giveawayRules } from '../lib/giveaways.js';
import { arrangeLevels } from '../lib/repeats.js';
import { loadSources } from '../lib/sources.js';
import { levels, names } from './level_text.js';

let sources;
before(async () => {
  sources = await loadSources();
});


test('affix swaps, and pairs that are words of their own', () => {
  const cases = [
    ['careful', 'careless', '-less/-ful'],
    ['upstream', 'downstream', 'up/down'],
    ['employer', 'employee', '-er/-ee'],
    ['indoor', 'outdoor', 'in/out'],
    ['overstate', 'understate', 'over/under'],
    ['prewar', 'postwar', 'pre/post'],
    ['enable', 'disable', 'en/dis'],
    ['onshore', 'offshore', 'on/off'],
    ['hairy', 'hairless', '-less/-y'],
    ['starry', 'starless', '-less/-y'],
    ['smoky', 'smokeless', '-less/-y'],
    ['wired', 'wireless', '-less/-ed'],
    ['horned', 'hornless', '-less/-ed'],
    ['fearfully', 'fearlessly', '-lessly/-fully'],
    ['moon', 'moonless', '-less'],
    ['encode', 'decode', 'en/de'],
    ['highland', 'lowland', 'high/low'],
    ['supersonic', 'subsonic', 'super/sub'],
    // Latin prefixes make words of their own; a shared ending is no swap.
    ['inhale', 'exhale', ''],
    ['import', 'export', ''],
    ['ascend', 'descend', ''],
    ['uncle', 'aunt', ''],
    ['in', 'out', ''], // the affixes alone are the words
    ['good', 'bad', ''],
  ];
  for (const [a, b, swap] of cases) assert.equal(affixSwap(a, b), swap, `${a}-${b}`);
});

test('one affix pair in 20 levels at most, none in the last 100', () => {
  const fill = (n, from) => Array.from({ length: n }, (_, i) => `w${from + i}-x${from + i}`).join(' ');
  // A list of 130 levels: affix pairs may stand on lines 1 to 30 only.
  const list = levels(`bad-good careful-careless useful-useless indoor-outdoor ${fill(126, 0)}`);
  const placed = arrangeLevels(list, sources, { gap: 1, ...giveawayRules('antonyms', 130) });
  const at = (pair) => names(placed).split(' ').indexOf(pair) + 1;
  assert.equal(at('careful-careless'), 2);
  assert.equal(at('useful-useless'), 22);
  assert.equal(at('indoor-outdoor'), 0, 'line 42 would be in the last 100');

  const cases = [
    [`bad-good careful-careless ${fill(20, 0)} useful-useless`, 200, []],
    [`bad-good careful-careless ${fill(5, 0)} useful-useless`, 200, [[8, /less than 20 levels after "careful-careless" on line 2/]]],
    [`bad-good ${fill(5, 0)} careful-careless`, 7, [[7, /in the last 100 levels/]]],
  ];
  for (const [text, length, expected] of cases) {
    const faults = giveawayFaults('antonyms', levels(text), length);
    assert.equal(faults.length, expected.length, JSON.stringify(faults));
    expected.forEach(([line, message], i) => {
      assert.equal(faults[i][0], line);
      assert.match(faults[i][1], message);
    });
  }
  assert.deepEqual(giveawayFaults('synonyms', levels('careful-careless'), 1), []);
});
