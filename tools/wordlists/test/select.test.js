import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseLevels, easierLateStretch, easierStretches, orderLevels, outOfOrder } from '../lib/select.js';

const ranks = new Map(
  ['bad', 'good', 'evil', 'ill', 'well', 'sick', 'up', 'down', 'hot', 'cold', 'warm'].map(
    (w, i) => [w, i + 1],
  ),
);
const pair = (a, b) => (a < b ? { a, b } : { a: b, b: a });
const anyDirection = () => true;

test('no given word is used twice, and earlier pairs turn round to make room', () => {
  // good-evil takes "good", evil-ill takes "evil"; good-ill then needs both to turn round
  // (good-evil to evil-good, evil-ill to ill-evil) so that it can give "good".
  const levels = chooseLevels({
    candidates: [pair('good', 'evil'), pair('evil', 'ill'), pair('good', 'ill')],
    ranks,
    first: ['bad', 'good'],
    count: 10,
    canGive: anyDirection,
  });
  assert.equal(levels.length, 4);
  const givens = levels.map((l) => l.given);
  assert.equal(new Set(givens).size, givens.length);
  assert.deepEqual(levels[0], { given: 'bad', answer: 'good' });
});

test('a pair that no orientation can take is left out', () => {
  const levels = chooseLevels({
    candidates: [pair('good', 'evil'), pair('bad', 'evil')],
    ranks,
    first: ['bad', 'good'],
    count: 10,
    canGive: (given) => given !== 'evil',
  });
  // bad is taken by the first level and evil may not be given: bad-evil cannot join.
  assert.deepEqual(levels, [
    { given: 'bad', answer: 'good' },
    { given: 'good', answer: 'evil' },
  ]);
});

test('the fixed first level keeps its direction even where the other is preferred', () => {
  const levels = chooseLevels({
    candidates: [pair('up', 'down')],
    ranks,
    first: ['good', 'bad'],
    count: 5,
    canGive: anyDirection,
  });
  assert.deepEqual(levels[0], { given: 'good', answer: 'bad' });
  assert.deepEqual(levels[1], { given: 'up', answer: 'down' });
});

test('choosing stops at the requested count, keeping the easiest pairs', () => {
  const levels = chooseLevels({
    candidates: [pair('hot', 'warm'), pair('up', 'down'), pair('hot', 'cold')],
    ranks,
    first: ['bad', 'good'],
    count: 2,
    canGive: anyDirection,
  });
  assert.deepEqual(
    levels.map((l) => `${l.given}-${l.answer}`),
    ['bad-good', 'up-down'],
  );
});

test('levels go by the rarer word, then answer length, then alphabetically', () => {
  const r = new Map([
    ['a', 1],
    ['b', 2],
    ['zz', 3],
    ['yyy', 4],
    ['c', 9],
  ]);
  const ordered = orderLevels(
    [
      { given: 'c', answer: 'a' },
      { given: 'a', answer: 'yyy' },
      { given: 'b', answer: 'zz' },
      { given: 'yyy', answer: 'zz' },
      { given: 'zz', answer: 'b' },
    ],
    r,
  );
  assert.deepEqual(
    ordered.map((l) => `${l.given}-${l.answer}`),
    ['c-a', 'zz-b', 'b-zz', 'yyy-zz', 'a-yyy'],
  );
  assert.equal(outOfOrder(ordered, r), -1);
  const swapped = [ordered[0], ordered[2], ordered[1], ...ordered.slice(3)];
  assert.equal(outOfOrder(swapped, r), 2);
});

test('late in a list no 20 levels are markedly easier than the 20 before them', () => {
  // 90 levels growing harder (the rarer word's rank), but for 20 easier ones from `at`.
  const list = (at, rankThere) => {
    const r = new Map();
    const levels = Array.from({ length: 90 }, (_, i) => {
      r.set(`g${i}`, 1);
      r.set(`a${i}`, i >= at && i < at + 20 ? rankThere : 1000 + 100 * i);
      return { given: `g${i}`, answer: `a${i}` };
    });
    return [levels, r];
  };
  const cases = [
    // [easy stretch from, its rank, the late stretch found (1-based line) or null, the easiest anywhere]
    ['growing harder all along', 90, 0, null, 71],
    ['a dip in the middle is not late', 30, 500, null, 31],
    ['a dip in the last third is', 65, 500, 66, 66],
    ['a little easier is not markedly easier', 65, (1000 + 100 * 54.5) * 0.95, null, 66],
  ];
  for (const [name, at, rankThere, late, anywhere] of cases) {
    const [levels, r] = list(at, rankThere);
    const found = easierLateStretch(levels, r);
    assert.equal(found ? found.line : null, late, name);
    assert.equal(easierStretches(levels, r).all.line, anywhere, name);
  }
});
