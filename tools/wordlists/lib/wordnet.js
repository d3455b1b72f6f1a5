// Reads the WordNet 3.0 database files (data.*, index.*, *.exc) into memory and answers the few
// questions the level lists need: which synsets a word has, which lemmas share a synset, which
// lemmas are direct antonyms, and which base forms an inflected word has.
import fs from 'node:fs';
import path from 'node:path';

export const POS_FILES = { n: 'noun', v: 'verb', a: 'adj', r: 'adv' };

// WordNet's lexicographer files of living things (noun.animal, noun.plant).
export const LEX_FILE = { animal: 5, plant: 20 };

// Usage domains whose senses never make a level: old, shortened, offensive or brand words.
const BLOCKED_USAGE_DOMAINS = new Set([
  'archaism',
  'abbreviation',
  'acronym',
  'obscenity',
  'ethnic_slur',
  'disparagement',
  'trade_name',
  'trademark',
  'slang',
  'combining_form',
  'dialect',
  'regionalism',
  'Yiddish',
  'French',
  'street_name',
]);

// Remarks in a gloss that mark one lemma of the synset as old, nonstandard or offensive in that
// sense, e.g. "(`base' is archaic in this sense)".
const LEMMA_REMARK =
  /`([a-z_ -]+)' is (?:an? )?(?:archaic|obsolete|nonstandard|dialectal|vulgar|offensive|slang)/g;
// Remarks that mark the whole synset.
const SYNSET_REMARK =
  /^\((?:archaic|obsolete|vulgar|offensive|slang)\b|\b(?:archaic|obsolete|slang) (?:terms?|names?|words?|use)\b|\bstreet names?\b/;

function readLines(dir, file) {
  const full = path.join(dir, file);
  let text;
  try {
    text = fs.readFileSync(full, 'latin1');
  } catch (err) {
    throw new Error(`cannot read WordNet file ${full}: ${err.message}`);
  }
  // License header lines start with two spaces; every other line is a record.
  return text.split('\n').filter((line) => line.length > 0 && !line.startsWith('  '));
}

// An adjective lemma may carry a syntactic marker such as "(a)", "(p)" or "(ip)".
function stripMarker(lemma) {
  return lemma.replace(/\((?:a|p|ip)\)$/, '');
}

function parseDataLine(line, filePos, file, lineNo) {
  const bar = line.indexOf(' | ');
  const head = (bar >= 0 ? line.slice(0, bar) : line).trim().split(' ');
  const gloss = bar >= 0 ? line.slice(bar + 3).trim() : '';
  let i = 0;
  const offset = head[i++];
  const lexFile = parseInt(head[i++], 10);
  const ssType = head[i++];
  const wordCount = parseInt(head[i++], 16);
  if (!/^\d{8}$/.test(offset) || Number.isNaN(wordCount)) {
    throw new Error(`malformed WordNet record in ${file} line ${lineNo}`);
  }
  const lemmas = [];
  for (let w = 0; w < wordCount; w++) {
    const lemma = stripMarker(head[i++]);
    i++; // lex_id
    lemmas.push(lemma);
  }
  const pointerCount = parseInt(head[i++], 10);
  const pointers = [];
  for (let p = 0; p < pointerCount; p++) {
    const symbol = head[i++];
    const target = head[i++];
    const targetPos = head[i++] === 's' ? 'a' : head[i - 1];
    const sourceTarget = head[i++];
    pointers.push({
      symbol,
      target: `${targetPos}:${target}`,
      source: parseInt(sourceTarget.slice(0, 2), 16),
      targetWord: parseInt(sourceTarget.slice(2, 4), 16),
    });
  }
  return {
    key: `${filePos}:${offset}`,
    pos: filePos,
    lexFile,
    satellite: ssType === 's',
    lemmas,
    pointers,
    gloss,
  };
}

export class WordNet {
  constructor(dir) {
    this.dir = dir;
    this.synsets = new Map(); // "pos:offset" -> synset
    this.index = new Map(); // "pos:lemma" (lower case) -> { senses: [synset keys] }
    this.exceptions = new Map(); // pos -> Map(inflected -> [bases])
    for (const [pos, name] of Object.entries(POS_FILES)) {
      readLines(dir, `data.${name}`).forEach((line, n) => {
        const synset = parseDataLine(line, pos, `data.${name}`, n + 1);
        this.synsets.set(synset.key, synset);
      });
      for (const line of readLines(dir, `index.${name}`)) {
        const f = line.trim().split(' ');
        const lemma = f[0];
        const synsetCount = parseInt(f[2], 10);
        const pointerTypes = parseInt(f[3], 10);
        const senses = f.slice(6 + pointerTypes, 6 + pointerTypes + synsetCount);
        this.index.set(`${pos}:${lemma}`, { senses: senses.map((o) => `${pos}:${o}`) });
      }
      const exc = new Map();
      for (const line of readLines(dir, `${name}.exc`)) {
        const [inflected, ...bases] = line.trim().split(' ');
        exc.set(inflected, bases);
      }
      this.exceptions.set(pos, exc);
    }
    // Semantic concordance tag counts by lemma, part of speech and sense number.
    this.tagCounts = new Map();
    const SS_POS = { 1: 'n', 2: 'v', 3: 'a', 4: 'r', 5: 'a' };
    readLines(dir, 'cntlist.rev').forEach((line, n) => {
      const m = /^([^%]+)%(\d):\S+ (\d+) (\d+)$/.exec(line.trim());
      if (!m) throw new Error(`malformed WordNet record in cntlist.rev line ${n + 1}`);
      this.tagCounts.set(`${m[1]}:${SS_POS[m[2]]}:${m[3]}`, parseInt(m[4], 10));
    });
    this.usageName = new Map();
    for (const synset of this.synsets.values()) {
      for (const p of synset.pointers) {
        if (p.symbol === ';u') {
          const domain = this.synsets.get(p.target);
          if (domain) this.usageName.set(p.target, domain.lemmas[0]);
        }
      }
    }
  }

  synset(key) {
    return this.synsets.get(key);
  }

  // Synset keys of a lower-case lemma in one part of speech, most frequent sense first.
  senses(lemma, pos) {
    const entry = this.index.get(`${pos}:${lemma}`);
    return entry ? entry.senses : [];
  }

  // 1-based sense number of the lemma in that synset, 0 when the lemma lacks that sense.
  senseNumber(lemma, synsetKey) {
    const pos = synsetKey[0];
    return this.senses(lemma, pos).indexOf(synsetKey) + 1;
  }

  // How often the semantic concordance tagged the lemma in the sense of that synset.
  tagCount(lemma, synsetKey) {
    const n = this.senseNumber(lemma, synsetKey);
    return n === 0 ? 0 : this.tagCounts.get(`${lemma}:${synsetKey[0]}:${n}`) || 0;
  }

  // How often the semantic concordance tagged the lemma in any sense of one part of speech.
  posTagCount(lemma, pos) {
    return this.senses(lemma, pos).reduce((sum, key) => sum + this.tagCount(lemma, key), 0);
  }

  // Why the sense of `lemma` (exact case) in the synset is unfit for a level, or '' if it is fit.
  senseFlaw(lemma, synsetKey) {
    const synset = this.synsets.get(synsetKey);
    if (!synset) return 'no such synset';
    for (const p of synset.pointers) {
      if (p.symbol !== ';u') continue;
      const domain = this.usageName.get(p.target);
      if (!BLOCKED_USAGE_DOMAINS.has(domain)) continue;
      const applies = p.source === 0 || synset.lemmas[p.source - 1] === lemma;
      if (applies) return `marked ${domain.replace('_', ' ')} in WordNet`;
    }
    if (SYNSET_REMARK.test(synset.gloss)) return 'gloss marks the sense archaic or offensive';
    for (const m of synset.gloss.matchAll(LEMMA_REMARK)) {
      if (m[1].replace(/ /g, '_') === lemma) return `gloss says \`${lemma}' is not standard`;
    }
    return '';
  }

  // True when `word` is a lemma in some synset in lower case exactly (not only as a name).
  hasCommonLemma(word) {
    for (const pos of Object.keys(POS_FILES)) {
      for (const key of this.senses(word, pos)) {
        if (this.synsets.get(key).lemmas.includes(word)) return true;
      }
    }
    return false;
  }

  // True when `word` has a lower-case sense that no usage mark or gloss remark rules out.
  hasFitSense(word) {
    for (const pos of Object.keys(POS_FILES)) {
      for (const key of this.senses(word, pos)) {
        if (this.synsets.get(key).lemmas.includes(word) && this.senseFlaw(word, key) === '') {
          return true;
        }
      }
    }
    return false;
  }

  // True when the semantic concordance tagged the word, or a base form of it, in a lower-case
  // sense at least once: the word is in everyday written use.
  isTagged(word) {
    for (const form of new Set([word, ...this.allBaseForms(word)])) {
      for (const pos of Object.keys(POS_FILES)) {
        for (const key of this.senses(form, pos)) {
          if (this.synsets.get(key).lemmas.includes(form) && this.tagCount(form, key) > 0) {
            return true;
          }
        }
      }
    }
    return false;
  }

  // Base forms of `word` in one part of speech, the way WordNet's morphy finds them: the
  // exception list first, then the regular suffix rules; only forms in the index count.
  baseForms(word, pos) {
    const found = new Set();
    const exc = this.exceptions.get(pos).get(word);
    if (exc) exc.forEach((b) => found.add(b));
    for (const [suffix, ending] of SUFFIX_RULES[pos]) {
      if (word.endsWith(suffix) && word.length > suffix.length) {
        const base = word.slice(0, word.length - suffix.length) + ending;
        if (this.index.has(`${pos}:${base}`)) found.add(base);
      }
    }
    if (this.index.has(`${pos}:${word}`)) found.add(word);
    return [...found].sort();
  }

  // Base forms in every part of speech.
  allBaseForms(word) {
    const found = new Set();
    for (const pos of Object.keys(POS_FILES))
      this.baseForms(word, pos).forEach((b) => found.add(b));
    return [...found].sort();
  }
}

const SUFFIX_RULES = {
  n: [
    ['s', ''],
    ['ses', 's'],
    ['xes', 'x'],
    ['zes', 'z'],
    ['ches', 'ch'],
    ['shes', 'sh'],
    ['men', 'man'],
    ['ies', 'y'],
  ],
  v: [
    ['s', ''],
    ['ies', 'y'],
    ['es', 'e'],
    ['es', ''],
    ['ed', 'e'],
    ['ed', ''],
    ['ing', 'e'],
    ['ing', ''],
  ],
  a: [
    ['er', ''],
    ['est', ''],
    ['er', 'e'],
    ['est', 'e'],
  ],
  r: [],
};

export function loadWordNet(dir) {
  return new WordNet(dir);
}
