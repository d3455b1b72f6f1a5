// Received Pronunciation of single words, from espeak-ng's British RP voice (Debian's espeak-ng).
// The CMU dictionary speaks General American only; a homophone level must sound alike in both.
import { spawnSync } from 'node:child_process';
import { RP_CORRECTIONS } from '../hand-data.js';

export const RP_VOICE = 'en-gb-x-rp';

// espeak-ng's phoneme mnemonics, reduced to what tells two words apart: stress marks, linking r
// and syllable marks dropped; the unstressed vowels that espeak spells two ways (I2 and I, a#
// and @, unstressed 3 and @), syllabic l and a final long i written one way.
export function normaliseRp(phonemes) {
  return phonemes
    .trim()
    .replace(/r-/g, '')
    .replace(/['",;%=]/g, '')
    .replace(/I2/g, 'I')
    .replace(/a#/g, '@')
    .replace(/@L/g, '@l')
    .replace(/3(?!:)/g, '@')
    .replace(/i:$/, 'i')
    .replace(/\s+/g, '');
}

function runEspeak(words) {
  // One sentence per word, so that no word links into the next.
  const input = words.map((w) => `${w}.`).join('\n');
  const out = spawnSync('espeak-ng', ['-q', '-x', '-v', RP_VOICE], {
    input,
    encoding: 'utf8',
    maxBuffer: 64 * 1024 * 1024,
  });
  if (out.error) throw new Error(`cannot run espeak-ng: ${out.error.message}`);
  if (out.status !== 0) throw new Error(`espeak-ng failed: ${out.stderr.trim()}`);
  const lines = out.stdout.split('\n').filter((l) => l.trim() !== '');
  if (lines.length !== words.length) {
    throw new Error(`espeak-ng gave ${lines.length} pronunciations for ${words.length} words`);
  }
  return lines;
}

// A cache of RP pronunciations: prime() asks espeak for many words at once, rp() for one.
export class RpSpeaker {
  constructor() {
    this.cache = new Map();
  }

  prime(words) {
    const missing = [...new Set(words)].filter((w) => !this.cache.has(w) && !RP_CORRECTIONS.has(w));
    if (missing.length === 0) return;
    runEspeak(missing).forEach((line, i) => this.cache.set(missing[i], normaliseRp(line)));
  }

  rp(word) {
    if (RP_CORRECTIONS.has(word)) return RP_CORRECTIONS.get(word)[0];
    if (!this.cache.has(word)) this.prime([word]);
    return this.cache.get(word);
  }
}
