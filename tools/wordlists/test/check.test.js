// The source check on small lists, against the real sources.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { before, test } from 'node:test';
import { checkListText, checkLists } from '../lib/check.js';
import { TYPES } from '../lib/rules.js';
import { loadSources } from '../lib/sources.js';

let sources;
before(async () => {
  sources = await loadSources();
});

// The shipped antonym list with `edit` applied to its lines.
function antonyms(edit) {
  const file = path.join(import.meta.dirname, '..', '..', '..', 'assets', 'words', 'antonyms.txt');
  const lines = fs.readFileSync(file, 'utf8').split('\n').slice(0, -1);
  edit(lines);
  return lines.map((l) => `${l}\n`).join('');
}

test('the shipped lists pass', () => {
  const dir = path.join(import.meta.dirname, '..', '..', '..', 'assets', 'words');
  const { failures, counts } = checkLists(dir, sources);
  assert.deepEqual(failures, []);
  for (const [type, kind] of Object.entries(TYPES)) assert.ok(counts[type] >= kind.levels, type);
});

test('each faulty line is named with its file and line number', () => {
  const cases = [
    [
      'a pair with no antonym link',
      (l) => (l[5] = 'good-fine'),
      /^a\.txt:6: "good-fine": no antonym link/,
    ],
    [
      'a profane word',
      (l) => (l[5] = 'damn-bless'),
      /^a\.txt:6: "damn-bless": "damn" is on the profanity list/,
    ],
    ['a proper noun', (l) => (l[5] = 'mary-john'), /^a\.txt:6: "mary-john": "mary"/],
    ['a word one side spells another way', (l) => (l[5] = 'criticize-praise'), /^a\.txt:6: .*not in both the American and the British word lists/],
    [
      'the same pair reversed',
      (l) => (l[5] = l[0].split('-').reverse().join('-')),
      /^a\.txt:6: .*already on line 1/,
    ],
    [
      'a repeated given word',
      (l) => (l[5] = `${l[2].split('-')[0]}-worse`),
      /^a\.txt:6: .*already given on line 3/,
    ],
    [
      'an answer too long',
      (l) => (l[5] = 'simple-complicated'),
      /^a\.txt:6: .*"complicated" has 11 letters/,
    ],
    ['a third part', (l) => (l[5] = `${l[5]}-x`), /^a\.txt:6: .* not of the form given-answer/],
    ['an empty line', (l) => (l[5] = ''), /^a\.txt:6: empty line/],
    ['upper case', (l) => (l[5] = l[5].toUpperCase()), /^a\.txt:6: .*not lower-case/],
    ['a wrong first level', (l) => l.reverse(), /^a\.txt:1: the first level is/],
    ['too few levels', (l) => l.splice(100), /^a\.txt:100: 100 levels, the game needs 344/],
    [
      'an excluded pair',
      (l) => (l[5] = 'hungry-thirsty'),
      /^a\.txt:6: .*exclusion list: not opposites/,
    ],
    [
      'a form of an excluded pair',
      (l) => (l[5] = 'allowed-denied'),
      /^a\.txt:6: .*a form of allow-deny, on the exclusion list/,
    ],
    [
      'a level out of order',
      (l) => l.splice(2, 0, l.splice(300, 1)[0]),
      /^a\.txt:3: .* is out of play order/,
    ],
  ];
  for (const [name, edit, expected] of cases) {
    const failures = checkListText('antonyms', antonyms(edit), sources, 'a.txt');
    assert.ok(
      failures.some((f) => expected.test(f)),
      `${name}: expected ${expected}, got ${JSON.stringify(failures.slice(0, 4))}`,
    );
  }
});

test('the file ends with exactly one line feed', () => {
  const text = antonyms(() => {});
  assert.deepEqual(checkListText('antonyms', text, sources, 'a.txt'), []);
  assert.match(
    checkListText('antonyms', text.slice(0, -1), sources, 'a.txt')[0],
    /a\.txt:344: .*line feed/,
  );
  assert.match(
    checkListText('antonyms', `${text}\n`, sources, 'a.txt')[0],
    /a\.txt:345: empty line/,
  );
});

test('a missing list file is reported by name', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'wordlists-'));
  try {
    const { failures } = checkLists(dir, sources);
    assert.equal(failures.length, 3);
    assert.match(failures[0], /antonyms\.txt: cannot read/);
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
});
