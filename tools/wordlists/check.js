#!/usr/bin/env node
// Checks the shipped level lists against WordNet, the CMU pronouncing dictionary, SUBTLEX and
// the profanity list. Prints one line per failure, naming file and line; exits 1 on any failure.
import { checkLists } from './lib/check.js';
import { parseOptions } from './lib/cli.js';
import { loadSources } from './lib/sources.js';

const USAGE = 'usage: node check.js [--words DIR] [--wordnet DIR] [--dict DIR]';

async function main() {
  const options = parseOptions(process.argv.slice(2), USAGE);
  if (options.help) {
    console.log(USAGE);
    return 0;
  }
  const started = Date.now();
  const sources = await loadSources({ wordnetDir: options.wordnet, dictDir: options.dict });
  const { failures, counts, notes } = checkLists(options.words, sources);
  for (const n of notes) console.log(`check: note: ${n}`);
  for (const f of failures) console.error(f);
  const summary = Object.entries(counts)
    .map(([type, n]) => `${n} ${type}`)
    .join(', ');
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`check: ${summary}; ${failures.length} failures (${seconds} s)`);
  return failures.length === 0 ? 0 : 1;
}

main().then(
  (code) => process.exit(code),
  (err) => {
    console.error(`check: ${err.message}`);
    process.exit(2);
  },
);
