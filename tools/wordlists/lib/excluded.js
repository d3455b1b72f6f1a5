// The hand exclusions (exclusions.js) as the builder and the checker apply them: a pair on the
// list is out, and so is any pair of forms of its two words (discovered-observed after
// discover-observe), since the reason holds for them too; a word on the list is out of every
// level.
import { EXCLUDED_WORDS, EXCLUSIONS } from '../exclusions.js';
import { inflects } from './repeats.js';
import { pairKey } from './rules.js';

export class Exclusions {
  constructor(type, wordnet) {
    this.wordnet = wordnet;
    this.pairs = (EXCLUSIONS[type] || []).map(([a, b, why]) => ({ given: a, answer: b, why }));
    this.byKey = new Map(this.pairs.map((p) => [pairKey(p.given, p.answer), p]));
  }

  // Why the level is excluded, or ''.
  reason(a, b) {
    for (const w of [a, b]) {
      if (EXCLUDED_WORDS.has(w)) return `"${w}" is excluded: ${EXCLUDED_WORDS.get(w)}`;
    }
    const exact = this.byKey.get(pairKey(a, b));
    if (exact) return `on the exclusion list: ${exact.why}`;
    const level = { given: a, answer: b };
    const base = this.pairs.find((p) => inflects(p, level, this.wordnet));
    if (base) return `a form of ${base.given}-${base.answer}, on the exclusion list: ${base.why}`;
    return '';
  }
}
