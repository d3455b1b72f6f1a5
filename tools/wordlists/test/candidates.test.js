// Which homophone spellings a player knows, on the real sources.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { homophoneCandidates } from '../lib/candidates.js';
import { pairKey, TYPES } from '../lib/rules.js';
import { loadSources } from '../lib/sources.js';

let pairs;
before(async () => {
  const sources = await loadSources();
  pairs = new Set(homophoneCandidates(sources, TYPES.homophones).map((c) => pairKey(c.a, c.b)));
});

test('words subtitles mostly capitalise are names, unless known by hand', () => {
  const cases = [
    ['doe', 'dough', true], // John Doe, but a deer to every player
    ['friar', 'fryer', true],
    ['marshall', 'martial', false], // a name
    ['graham', 'gram', false],
  ];
  for (const [a, b, expected] of cases) assert.equal(pairs.has(pairKey(a, b)), expected, `${a}-${b}`);
});
