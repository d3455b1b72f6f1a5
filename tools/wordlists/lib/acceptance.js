// Rules that make a level one a player accepts at once when shown the answer. Being attested in
// WordNet or the CMU dictionary is not enough: the link must hold in the sense a player thinks of
// first, in plain language, and sound alike in careful speech on both sides of the Atlantic.
// Shared by the builder (which keeps only pairs that pass) and the checker (which refuses shipped
// lines that fail). Each check returns '' when the rule holds, else a reason a person can read.
import { EVERYDAY_ANTONYMS, POSTURE_WORDS } from '../hand-data.js';
import { exampleOf, EXAMPLE_MAX_CHARS } from './examples.js';
import { antonymLinks, pairKey, sharedSynsets, soundKey } from './rules.js';
import { LEX_FILE, POS_FILES } from './wordnet.js';

const POS_NAMES = { n: 'noun', v: 'verb', a: 'adjective', r: 'adverb' };

// The parts of speech a word is commonly used in: those tagged in the semantic concordance at
// least a quarter as often as its most tagged one (or, for a word never tagged, those with at
// least a quarter as many senses). Profit is a noun first, so profit-lose (a verb) fails.
export function mainPos(word, wordnet) {
  const all = Object.keys(POS_FILES);
  const tags = all.map((pos) => wordnet.posTagCount(word, pos));
  const senses = all.map((pos) => wordnet.senses(word, pos).length);
  const score = Math.max(...tags) > 0 ? tags : senses;
  const best = Math.max(...score);
  return best === 0 ? [] : all.filter((_, i) => score[i] > 0 && score[i] * 4 >= best);
}

// A sense seen in use this often is never minor, whatever the word's other senses (start, in "start
// the engine", against stop; lose against win).
const MINOR_SENSE_MAX_TAGS = 4;

// A sense a player does not think of for the word: the word has one dominant meaning (its first
// sense carries at least half of its tags in that part of speech) and this sense, another one,
// carries less than a tenth (green: 26 of 30 tags for the colour, 2 for unripe); or the word was
// never tagged in that part of speech and this is not the first of its three or more senses
// (active: sense 12, of volcanos).
export function minorSenseFlaw(word, key, wordnet) {
  const n = wordnet.senseNumber(word, key);
  if (n <= 1 || wordnet.tagCount(word, key) >= MINOR_SENSE_MAX_TAGS) return '';
  const pos = key[0];
  const senses = wordnet.senses(word, pos);
  const total = wordnet.posTagCount(word, pos);
  const minor =
    total === 0
      ? senses.length >= 3
      : wordnet.tagCount(word, senses[0]) * 2 >= total && wordnet.tagCount(word, key) * 10 < total;
  return minor ? `"${word}" has this meaning only as a minor sense (sense ${n})` : '';
}

// WordNet's subject fields that a player meets in everyday talk; every other field (medicine,
// law, music, seafaring, chemistry, sport...) marks jargon.
const EVERYDAY_DOMAINS = new Set([
  'commerce',
  'government',
  'war',
  'living_thing',
  'animal',
  'crime',
  'theology',
  'performing_arts',
  'arithmetic',
  'recording',
  'meteorology',
]);
// Two names for one thing in law are everyday words (lawyer, attorney; owner, proprietor), though
// an opposition there is jargon (plaintiff, defendant).
const SYNONYM_EVERYDAY_DOMAINS = new Set([...EVERYDAY_DOMAINS, 'law']);
// A gloss that opens with a subject label, "(nautical, aeronautical) ...", "(chess) ...", or with
// a restriction to some things, "(of e.g. volcanos) ...".
const NARROW_GLOSS = /^\((?:of e\.g\.[^)]*|[a-z]+(?:, [a-z]+)*)\)/;

// Why the sense is jargon or of narrow use, or '': WordNet files it under a subject field that is
// not everyday or under a region, or its gloss opens with a label or a restriction.
export function jargonFlaw(word, key, wordnet, everyday = EVERYDAY_DOMAINS) {
  const synset = wordnet.synset(key);
  for (const p of synset.pointers) {
    if (p.symbol !== ';c' && p.symbol !== ';r') continue;
    if (p.source !== 0 && synset.lemmas[p.source - 1] !== word) continue;
    const domain = wordnet.synset(p.target).lemmas[0];
    if (p.symbol === ';c' && everyday.has(domain)) continue;
    const name = domain.replace(/_/g, ' ');
    return `"${word}" in this sense is ${p.symbol === ';c' ? 'jargon of' : 'used in'} ${name}`;
  }
  const narrow = NARROW_GLOSS.exec(synset.gloss);
  if (narrow) return `"${word}" in this sense is of narrow use ${narrow[0]}`;
  return '';
}

// Why a link through synonyms (big-small, where WordNet opposes large and small, and big and
// little) is not one a player makes at once, or ''. WordNet's pointers join two lemmas; a word
// may stand in for one of them when it shares that lemma's synset, but only on one side, and
// only a word said about as often as the lemma or more (big for large, always for ever; not
// licking for defeat, bust for break). Both words must be linked in their first sense, one the
// semantic concordance has seen in use a few times (not detain, atrophied), in a part of speech
// they are commonly used in (husband is a noun, so not husband-waste as verbs); the stand-in must
// be one of the first two words WordNet gives for the sense, in the lemma's first sense (lift
// stands in for raise only in its second), and not a clipping or variant (sis, hubby).
const STAND_IN_RANK_FACTOR = 2;
const STAND_IN_MIN_TAGS = 3;
// A stand-in seen in the sense this often is a word players use for it, however much rarer than
// the lemma (rapidly for quickly, weep for cry; not licking for defeat, seen twice).
const STAND_IN_SEEN_TAGS = 10;
// A stand-in is one of the first two lemmas of its synset (big in large, big; not launch, the
// fourth of establish, found, launch...).
const STAND_IN_MAX_PLACE = 2;

function synonymLinkFlaw(l, wordnet, ranks) {
  const standIns = [
    [l.from, l.fromKey, l.fromLemma],
    [l.to, l.toKey, l.toLemma],
  ].filter(([word, , lemma]) => word !== lemma);
  if (standIns.length > 1) return 'both words only stand in for the words WordNet opposes';
  const [word, key, lemma] = standIns[0];
  // A lemma SUBTLEX does not know at all (impermanent) is rarer than any stand-in.
  const lemmaRank = ranks.get(lemma) ?? Infinity;
  const seenInSense = wordnet.tagCount(word, key) >= STAND_IN_SEEN_TAGS;
  if (!seenInSense && !(ranks.get(word) <= STAND_IN_RANK_FACTOR * lemmaRank)) {
    return `"${word}" stands in for "${lemma}" but is said far less often`;
  }
  if (wordnet.synset(key).lemmas.indexOf(word) >= STAND_IN_MAX_PLACE) {
    return `"${word}" is only a late synonym of "${lemma}" in WordNet`;
  }
  // The sense must be the one WordNet opposes first, unless the stand-in itself is seen in it
  // more than the lemma in all its senses (always, for ever).
  if (
    wordnet.senseNumber(lemma, key) !== 1 &&
    wordnet.tagCount(word, key) <= Object.keys(POS_FILES).reduce((n, pos) => n + wordnet.posTagCount(lemma, pos), 0)
  ) {
    return `"${word}" stands in for "${lemma}" in a sense that is not the first of "${lemma}"`;
  }
  for (const [w, k] of [
    [l.from, l.fromKey],
    [l.to, l.toKey],
  ]) {
    if (!mainPos(w, wordnet).includes(l.pos)) {
      return `"${w}" is seldom a ${POS_NAMES[l.pos]}, the part of speech of the link`;
    }
    if (wordnet.senseNumber(w, k) !== 1) {
      return `"${w}" is opposed only through a synonym, in a sense that is not its first`;
    }
    if (wordnet.tagCount(w, k) < STAND_IN_MIN_TAGS) {
      return `"${w}" is opposed only through a synonym, in a sense seldom seen in use`;
    }
  }
  return variantFlaw(word, key, wordnet, ranks);
}

// Why an antonym link is not between senses a player thinks of, or '': neither sense minor nor
// jargon, and a link through synonyms passes synonymLinkFlaw.
function linkFlaw(l, wordnet, ranks) {
  return (
    minorSenseFlaw(l.from, l.fromKey, wordnet) ||
    minorSenseFlaw(l.to, l.toKey, wordnet) ||
    jargonFlaw(l.from, l.fromKey, wordnet) ||
    jargonFlaw(l.to, l.toKey, wordnet) ||
    (l.direct ? '' : synonymLinkFlaw(l, wordnet, ranks))
  );
}

// The antonym links between the two words that pass linkFlaw; [] when there are none.
export function everydayAntonymLinks(a, b, { wordnet, ranks }) {
  const links = antonymLinks(a, b, wordnet);
  if (EVERYDAY_ANTONYMS.has(pairKey(a, b))) return links;
  return links.filter((l) => !linkFlaw(l, wordnet, ranks));
}

// Why the two words are not the same part of speech in their common use, or '' (profit is
// mostly a noun, lose a verb).
export function partOfSpeechFlaw(a, b, wordnet) {
  const [pa, pb] = [mainPos(a, wordnet), mainPos(b, wordnet)];
  if (pa.some((p) => pb.includes(p))) return '';
  const name = (list) => list.map((p) => POS_NAMES[p]).join(' or ');
  return `"${a}" is mostly a ${name(pa)}, "${b}" a ${name(pb)}`;
}

// Negative prefixes: a word made of one and the other word's stem is that word denied.
const NEGATIVE_PREFIXES = ['un', 'in', 'im', 'il', 'ir', 'dis', 'non', 'de', 'mis', 'an', 'a'];

// Why one word is the other with a negative prefix (like, dislike; fat, nonfat; fame, infamy),
// which gives the answer away, or ''. A stem of four letters or more may lose its last one
// (fatty, fat); aunt is not uncle with a prefix.
export function prefixFlaw(a, b) {
  for (const [x, y] of [
    [a, b],
    [b, a],
  ]) {
    for (const prefix of NEGATIVE_PREFIXES) {
      if (!x.startsWith(prefix)) continue;
      const stem = x.slice(prefix.length);
      if (stem.length < 3) continue;
      const shared = y.startsWith(stem) || (stem.length >= 4 && y.startsWith(stem.slice(0, -1)));
      if (shared && stem.length >= y.length - 3) return `"${x}" is "${y}" with the prefix ${prefix}-`;
    }
  }
  return '';
}

export function antonymUseFlaw(a, b, sources) {
  const { wordnet, ranks } = sources;
  if (POSTURE_WORDS.has(a) && POSTURE_WORDS.has(b)) return 'two postures, not opposites';
  const prefix = prefixFlaw(a, b);
  if (prefix) return prefix;
  const links = antonymLinks(a, b, wordnet);
  if (links.length === 0) return '';
  if (EVERYDAY_ANTONYMS.has(pairKey(a, b))) return '';
  const pos = partOfSpeechFlaw(a, b, wordnet);
  if (pos) return pos;
  if (everydayAntonymLinks(a, b, sources).length > 0) return '';
  return linkFlaw(links.find((l) => l.direct) || links[0], wordnet, ranks);
}

// Toilet words are left out of every list: a word whose first sense in some part of speech is a
// name of urine, faeces, the toilet or passing them (pee, wee, loo), whatever its other senses;
// or, in a part of speech the word is commonly used in, a narrower kind of them (loo, a toilet in
// Britain). Stale stays: its verb, of horses, is neither.
const TOILET_ROOTS = [
  ['urine', 'n'],
  ['feces', 'n'],
  ['urination', 'n'],
  ['defecation', 'n'],
  ['urinate', 'v'],
  ['defecate', 'v'],
  ['toilet', 'n'],
];

// The root synsets and everything below them, through hyponym pointers.
function toiletSynsets(wordnet) {
  if (wordnet.toiletSynsets) return wordnet.toiletSynsets;
  const roots = new Set();
  for (const [lemma, pos] of TOILET_ROOTS) {
    // The first two senses: the toilet's room and fixture, urinate's two ways of putting it.
    wordnet.senses(lemma, pos).slice(0, 2).forEach((k) => roots.add(k));
  }
  const below = new Set(roots);
  const queue = [...roots];
  while (queue.length > 0) {
    const synset = wordnet.synset(queue.pop());
    for (const p of synset.pointers) {
      if ((p.symbol === '~' || p.symbol === '~i') && !below.has(p.target)) {
        below.add(p.target);
        queue.push(p.target);
      }
    }
  }
  wordnet.toiletSynsets = { roots, below };
  return wordnet.toiletSynsets;
}

export function toiletFlaw(word, wordnet) {
  const { roots, below } = toiletSynsets(wordnet);
  for (const form of new Set([word, ...wordnet.allBaseForms(word)])) {
    const used = new Set(mainPos(form, wordnet));
    for (const pos of Object.keys(POS_FILES)) {
      const first = wordnet.senses(form, pos)[0];
      if (!first) continue;
      if (roots.has(first) || ((used.size === 0 || used.has(pos)) && below.has(first))) {
        return `"${word}" is a toilet word`;
      }
    }
  }
  return '';
}

// WordNet lumps some kinds that a player tells apart into one synset for their group (frog and
// toad, the order of tailless amphibians): a synset of animals or plants with several kinds below
// it names a group, not one thing with two names. (Animal and creature are one thing: the synset
// of all animals is not itself filed among the animals.)
export function taxonFlaw(key, wordnet) {
  const synset = wordnet.synset(key);
  if (synset.lexFile !== LEX_FILE.animal && synset.lexFile !== LEX_FILE.plant) return '';
  const kinds = synset.pointers.filter((p) => p.symbol === '~').length;
  return kinds >= 3 ? 'a group of kinds of animals or plants, not one thing' : '';
}

function editDistance(a, b) {
  const row = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    let diagonal = row[0];
    row[0] = i;
    for (let j = 1; j <= b.length; j++) {
      const up = row[j];
      row[j] = Math.min(row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] === b[j - 1] ? 0 : 1));
      diagonal = up;
    }
  }
  return row[b.length];
}

// Endings that make a word of its own from another (near, nearly; comic, comical), not a clipping.
const WORD_ENDINGS = /^(?:s|es|ly|er|en|ed|ing|al|ical|ion|ation|ness|fulness|ousness|ish|age|ment|ful|y)$/;

// Why `word` is, in the synset, a clipping or a variant of another of its lemmas (auto of
// automobile, babe of baby, fella of fellow, mommy of mom), or ''. A clipping is the start of a
// longer lemma whose rest is not a word ending, and is not far more common than it (bar is not a
// clipping of barroom); a variant is the rarer of two spellings that keep the first three letters
// and differ by at most two letters (the more common baby is no variant of babe).
export function variantFlaw(word, key, wordnet, ranks) {
  const rank = (w) => ranks.get(w) ?? Infinity;
  for (const other of wordnet.synset(key).lemmas) {
    if (other === word || !/^[a-z]+$/.test(other)) continue;
    if (other.length > word.length && word.length >= 3 && other.startsWith(word)) {
      const rest = other.slice(word.length);
      if (!WORD_ENDINGS.test(rest) && rank(word) * 3 > rank(other)) {
        return `"${word}" is a clipping of "${other}"`;
      }
      continue;
    }
    if (!(rank(word) > rank(other))) continue;
    if (word.startsWith(other) && WORD_ENDINGS.test(word.slice(other.length))) continue;
    const near = editDistance(word, other) <= 2 && word.slice(0, 3) === other.slice(0, 3);
    if (near && Math.min(word.length, other.length) >= 3) {
      return `"${word}" is a variant of "${other}"`;
    }
  }
  return '';
}

// Why WordNet does not show the word in use in the sense, or '': one of the synset's examples,
// short enough for the panel, must hold it. Two words each seen in an ordinary sentence of the
// sense replace each other there (mistake and fault, cry and scream fail).
export function exampleFlaw(word, key, wordnet) {
  if (exampleOf(word, key, wordnet)) return '';
  return `WordNet shows "${word}" in no example of this sense of ${EXAMPLE_MAX_CHARS} characters or less`;
}

// The synsets in which the two words are everyday synonyms: neither word's sense jargon, not a
// biological group, neither word a clipping or variant of another lemma, both shown in use.
function synsetFlaw(a, b, key, { wordnet, ranks }) {
  return (
    jargonFlaw(a, key, wordnet, SYNONYM_EVERYDAY_DOMAINS) ||
    jargonFlaw(b, key, wordnet, SYNONYM_EVERYDAY_DOMAINS) ||
    taxonFlaw(key, wordnet) ||
    variantFlaw(a, key, wordnet, ranks) ||
    variantFlaw(b, key, wordnet, ranks) ||
    exampleFlaw(a, key, wordnet) ||
    exampleFlaw(b, key, wordnet)
  );
}

// The shared synsets in which the two words are everyday synonyms.
export function everydaySynsets(a, b, sources) {
  return sharedSynsets(a, b, sources.wordnet).filter((key) => !synsetFlaw(a, b, key, sources));
}

export function synonymUseFlaw(a, b, sources) {
  const shared = sharedSynsets(a, b, sources.wordnet);
  if (shared.length === 0 || everydaySynsets(a, b, sources).length > 0) return '';
  return synsetFlaw(a, b, shared[0], sources);
}

// True when WordNet derives one word (or a base form of it) from the other: a noun and its own
// adjective (mucus, mucous) are one word to a player, not two that sound alike.
export function derivedFrom(a, b, wordnet) {
  const formsB = new Set([b, ...wordnet.allBaseForms(b)]);
  for (const x of new Set([a, ...wordnet.allBaseForms(a)])) {
    for (const pos of Object.keys(POS_FILES)) {
      for (const key of wordnet.senses(x, pos)) {
        const synset = wordnet.synset(key);
        for (const p of synset.pointers) {
          if (!['+', '\\', '<'].includes(p.symbol)) continue;
          if (p.source !== 0 && synset.lemmas[p.source - 1] !== x) continue;
          const target = wordnet.synset(p.target).lemmas;
          const hits = p.targetWord === 0 ? target : [target[p.targetWord - 1]];
          if (hits.some((t) => formsB.has(t))) return true;
        }
      }
    }
  }
  return false;
}

// Why two spellings are not homophones in careful speech, or '': they must share the first
// pronunciation the CMU dictionary lists for each (General American) and sound the same in
// espeak-ng's Received Pronunciation; and neither may be derived from the other.
export function homophoneUseFlaw(a, b, sources) {
  const { pronunciations, speech, wordnet } = sources;
  const [pa, pb] = [pronunciations.get(a), pronunciations.get(b)];
  if (!pa || !pb || soundKey(pa[0]) !== soundKey(pb[0])) {
    return 'their first pronunciations in the CMU dictionary differ';
  }
  const [ra, rb] = [speech.rp(a), speech.rp(b)];
  if (ra !== rb) return `they differ in Received Pronunciation (${ra}, ${rb})`;
  if (derivedFrom(a, b, wordnet) || derivedFrom(b, a, wordnet)) {
    return 'WordNet derives one word from the other';
  }
  return '';
}

// Why the level, fit by the source rules, is not one a player accepts at once, or ''.
export function acceptanceFlaw(type, given, answer, sources) {
  const { wordnet } = sources;
  for (const word of [given, answer]) {
    const flaw = toiletFlaw(word, wordnet);
    if (flaw) return flaw;
  }
  if (type === 'antonyms') return antonymUseFlaw(given, answer, sources);
  if (type === 'synonyms') return synonymUseFlaw(given, answer, sources);
  if (type === 'homophones') return homophoneUseFlaw(given, answer, sources);
  throw new Error(`unknown list type ${type}`);
}
