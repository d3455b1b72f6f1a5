// Command-line options shared by build.js and check.js.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { DEFAULT_DICT_DIR, DEFAULT_WORDNET_DIR } from './sources.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const REPO_ROOT = path.resolve(here, '..', '..', '..');
export const DEFAULT_WORDS_DIR = path.join(REPO_ROOT, 'assets', 'words');

export function parseOptions(argv, usage) {
  const options = { words: DEFAULT_WORDS_DIR, wordnet: DEFAULT_WORDNET_DIR, dict: DEFAULT_DICT_DIR, extra: 0 };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${arg} needs a value\n${usage}`);
      return argv[++i];
    };
    if (arg === '--words') options.words = path.resolve(value());
    else if (arg === '--wordnet') options.wordnet = path.resolve(value());
    else if (arg === '--dict') options.dict = path.resolve(value());
    else if (arg === '--extra') options.extra = Number.parseInt(value(), 10);
    else if (arg === '--help' || arg === '-h') options.help = true;
    else throw new Error(`unknown option ${arg}\n${usage}`);
  }
  return options;
}
