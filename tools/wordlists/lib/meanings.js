// What the two words of a level mean, in the sense the level uses, from WordNet's glosses: the
// shared sense for synonyms, the two linked senses for antonyms, each word's own first sense for
// homophones. Words WordNet lacks or knows only in another use (too, their, for) get a meaning
// written by hand, and a few homophones a WordNet sense chosen by hand (hand-meanings.js).
//
// The meanings file sits next to its list (antonyms.meanings.txt beside antonyms.txt): one line
// per level, in the list's order, "given-answer<TAB>meaning of given<TAB>meaning of answer".
import { HAND_MEANINGS, SENSE_CHOICES, SHORT_GLOSSES } from '../hand-meanings.js';
import { everydayAntonymLinks, everydaySynsets, mainPos } from './acceptance.js';
import { EXAMPLE_MAX_CHARS, exampleOf, holdsWord } from './examples.js';
import { formsOf as allFormsOf, sharesStem } from './repeats.js';
import { sharedSynsets } from './rules.js';
import { POS_FILES } from './wordnet.js';

const POS_LIST = Object.keys(POS_FILES);

// The longest meaning the level-complete panel holds whole, wrapped, beside the other word's.
export const MEANING_MAX_CHARS = 100;

// Words a cut meaning must not end on: they promise more ("the state of having little or no money
// and few" ...).
const DANGLING = new Set(
  `a an the and or but nor as at by for from in into of on onto over per than that to toward
  towards under upon with within without between which who whom whose where when while whether
  if so such some any each every either neither both no not its his her their your our my one
  one's being be is are was were has have had can may will would especially e.g. i.e. also very
  more most less rather few many much several all own other another relating belonging according
  due prior owing means below above beyond behind near beside until since unless after before
  during through across along among around about against like because if having consisting
  including containing been used seeming easy able unable likely ready willing`.split(/\s+/),
);
// Adjectives that need their noun after them ("under a single" [government]), though not after a
// verb of being ("the state of being certain"); any word used mostly as an adjective counts too.
const DANGLING_ADJECTIVES = new Set('single common previous certain specific particular'.split(' '));
// Nouns that name a part or a kind of what follows them: a cut must not leave them without it ("a
// large body" [of salt water], "a specific piece" [of information], "the courses" [of action]).
const PARTITIVES = new Set(
  `body part piece set kind number amount series sort type group member unit division portion
  quantity collection pair combination growth course courses mass lump state terms form
  means consequence result`.split(/\s+/),
);
const NOMINAL = new Set('opposite left right past future present whole'.split(' '));
const BEING = new Set(
  'be is are was were being been become becomes becoming seem seems feel feels'.split(' '),
);

// Where a long definition may end early, with the text after it left out: a clause or list
// boundary, a word that only narrows the meaning down, a relative clause or a prepositional
// phrase. The first group reads as a whole meaning most often, so it weighs a little more.
const STRONG_BREAKS = [
  ', ',
  ' or ',
  ' and ',
  ' but ',
  ' especially ',
  ' usually ',
  ' often ',
  ' typically ',
  ' chiefly ',
  ' mainly ',
  ' rather than ',
  ' as if ',
  ' as of ',
  ' such as ',
];
const WEAK_BREAKS = [
  ' that ',
  ' which ',
  ' who ',
  ' whose ',
  ' where ',
  ' when ',
  ' while ',
  ' of ',
  ' in ',
  ' on ',
  ' at ',
  ' to ',
  ' for ',
  ' from ',
  ' with ',
  ' by ',
  ' into ',
  ' onto ',
  ' through ',
  ' between ',
  ' during ',
  ' under ',
  ' over ',
  ' without ',
  ' within ',
  ' after ',
  ' before ',
  ' against ',
  ' toward ',
  ' towards ',
  ' around ',
  ' about ',
  ' across ',
  ' along ',
  ' among ',
  ' like ',
  ' as ',
  ' because ',
  ' below ',
  ' above ',
  ' beyond ',
  ' behind ',
  ' near ',
  ' beside ',
  ' upon ',
  ' per ',
  ' until ',
  ' since ',
  ' unless ',
  ' if ',
];
const PARTICIPLE_BREAKS = [
  ' having ',
  ' consisting ',
  ' including ',
  ' containing ',
  ' used ',
  ' made ',
  ' found ',
  ' known ',
  ' called ',
];
// Words that only narrow a meaning down: a meaning that keeps one reads less plainly ("that which
// is below standard or expectations as of ethics").
const NARROWING = / (?:especially|usually|often|typically|chiefly|mainly|as of|e\.g\.|such as) /;
// How the ways of saying a long definition are weighed: by the characters they keep, with these
// bonuses and costs.
const SCORE = {
  strongBreak: 14, // a cut at a clause or list boundary
  participle: -10, // a cut before a participle that opens a phrase ("mammal" [having ...])
  partitive: -25, // a part or kind left without what it is of
  halfPhrase: -20, // one of two nouns after one article
  asIs: 100, // the whole definition as it stands
  whole: 30, // the whole definition, made short enough without a cut
  wordCut: -32, // a cut at a word boundary, not at a break
  passive: -25, // a passive left without its agent ("a category of things distinguished" [by])
  narrowing: -15, // a narrowing word kept in
  bracket: -10, // an aside in brackets kept in a cut
  laterClause: -70, // each clause of the gloss before this one that says what the word is
  ofCut: -35, // a cut before "of", leaving what the last noun is of unsaid ("the illusion" [of movement])
};
// A meaning cut early keeps at least this much; one cut back to a word that ends it plainly, this
// much ("have a beginning" [, in a temporal, spatial, or evaluative sense]).
const MIN_CUT_CHARS = 20;
const MIN_PLAIN_CHARS = 16;

// Usage labels that open a definition and say nothing of the meaning: "informal term for a youth
// or man", "archaic terms for a wedding", "a general name for beer made with ...".
const LABEL_PREFIX =
  new RegExp(
    '^(?:an? )?(?:(?:informal|formal|archaic|obsolete|old-fashioned|colloquial|literary|slang|' +
      'general|familiar|British|United States) )?(?:terms?|names?|words?) for (?=\\S)',
    'i',
  );
// A clause that is only a usage label: "used of physical heat", "primarily temporal sense",
// "used as intensifiers".
const LABEL_ONLY = [
  /^(?:(?:primarily|chiefly|mainly|especially) )?(?:temporal|spatial|figurative|literal)(?: sense)?$/i,
  /^(?:(?:sometimes|often|usually|also|chiefly|especially) )?used (?:of|as|for|with|in) (?:\S+ ?){1,3}$/i,
];
// A narrowing word that opens a clause goes ("especially tending to flow").
const LEADING_NARROWING =
  /^(?:especially|usually|often|sometimes|typically|also|i\.e\.|e\.g\.) (?=\S)/i;

function tidy(text) {
  return text.replace(/\s+/g, ' ').trim().replace(/[\s,;:(]+$/, '');
}

// The clauses of a gloss's definition (its examples dropped), each without a leading remark on
// usage ("(used especially of persons) having lived...") or a usage label.
export function definitionClauses(gloss) {
  const definition = gloss.split('"')[0];
  return definition
    .split(';')
    .map((clause) => {
      let text = tidy(clause);
      const remark = /^\([^)]*\)\s*/.exec(text);
      if (remark && remark[0].length < text.length) text = text.slice(remark[0].length);
      const label = LABEL_PREFIX.exec(text);
      if (label) text = text.slice(label[0].length);
      if (!isLabelOnly(text)) text = text.replace(LEADING_NARROWING, '');
      return tidy(text);
    })
    .filter((text) => text !== '');
}

export function isLabelOnly(clause) {
  return LABEL_ONLY.some((re) => re.test(clause)) || /^\([^()]*\)$/.test(clause);
}

// True when a later clause only goes on with the one before ("...overcome by some superior force;
// excites terror or pity", "...; or being a reason for pride"): it is no meaning by itself.
function continuesClause(clause, wordnet) {
  const first = clause.split(' ')[0].toLowerCase();
  if (/^(?:and|or|but|nor|this|these|it|they|its|their|e\.g\.,?|i\.e\.,?)$/.test(first)) return true;
  if (!/[^s]s$/.test(first) || wordnet.hasCommonLemma(first)) return false;
  return wordnet.baseForms(first, 'v').some((b) => b !== first);
}

function wordsOf(text) {
  return text.toLowerCase().match(/[a-z][a-z'-]*/g) || [];
}

// True when the last word would leave a cut meaning unfinished: a little word, an adverb that
// modifies what was cut away ("partly" [or wholly below ground level]), a verb form waiting for
// its object ("expecting" [to have life]), or an adjective without its noun ("normal physical"
// [or mental function], "from a lower" [to a higher position]) unless it follows a verb of being
// or is a noun after "the" (the west).
function dangles(word, wordnet, before = '') {
  const w = word.toLowerCase().replace(/[^a-z'-]+$/, '');
  if (DANGLING.has(w)) return true;
  if (/[a-z]{3}ly$/.test(w)) {
    return !wordnet || (wordnet.senses(w, 'r').length > 0 && wordnet.senses(w, 'n').length === 0);
  }
  if (BEING.has(before)) return false;
  if (DANGLING_ADJECTIVES.has(w)) return true;
  if (!wordnet) return false;
  if (/[a-z]{3}ing$/.test(w) && !/thing$/.test(w) && !wordnet.hasCommonLemma(w)) return true;
  const determiner = /^(?:a|an|the|some|any|each|every|its|their|his|her|your|our|my)$/.test(before);
  if (determiner && /er$|est$/.test(w) && wordnet.baseForms(w, 'a').some((b) => b !== w)) return true;
  const tags = (pos) => wordnet.posTagCount(w, pos);
  // A noun after "the", as it is used more often than as an adjective (the west, not the oral
  // [and nasal cavities]), or an adjective often used as a noun (the opposite).
  const nominal = wordnet.senses(w, 'n').length > 0 && (tags('n') >= tags('a') || NOMINAL.has(w));
  if (before === 'the' && nominal) return false;
  const adjective =
    tags('a') > 0
      ? tags('a') > tags('n') + tags('v')
      : wordnet.senses(w, 'n').length + wordnet.senses(w, 'v').length === 0;
  return wordnet.senses(w, 'a').length > 0 && adjective;
}

function endsUnfinished(text, wordnet) {
  const words = text.split(' ');
  // The word before, past an adverb: "is approximately central" ends as "is central" does.
  let b = words.length - 2;
  if (b > 0 && /[a-z]{3}ly$/.test(words[b]) && BEING.has(words[b - 1].toLowerCase())) b -= 1;
  if (dangles(words[words.length - 1], wordnet, (words[b] || '').toLowerCase())) return true;
  if (/\bin order$/.test(text)) return true; // [to discover essential features]
  // "relating to or originating in or characteristic" [of another place]: alternatives that
  // share an object the cut left out.
  const or = text.lastIndexOf(' or ');
  if (or < 0 || text.slice(or + 4).includes(' ')) return false;
  return /\b(?:to|in|of|on|at|from|with|for|toward|into)$/.test(text.slice(0, or));
}

function balanced(text) {
  return (text.match(/\(/g) || []).length === (text.match(/\)/g) || []).length;
}

// Shorter forms of a definition that mean the same or a little less, each with how many
// shortenings it took: asides in brackets dropped ("a mixture of gases (especially oxygen)
// required for breathing"), "great or greater than average" made "greater than average", and
// then leading alternatives dropped one at a time ("being or located on or directed toward ...").
// What each shortening costs: an aside in brackets is seldom missed, a dropped alternative is.
const SHORTENING_COST = { bracket: 0, comparative: 4, alternative: 20 };

function shortenings(text, limit) {
  const out = [{ text, cost: 0 }];
  if (text.length <= limit) return out;
  let current = text;
  let cost = 0;
  const add = (next, kind) => {
    next = tidy(next);
    if (next !== current && next.length >= MIN_CUT_CHARS) {
      current = next;
      cost += SHORTENING_COST[kind];
      out.push({ text: current, cost, shortened: true });
    }
  };
  add(current.replace(/\s*\([^()]*\)/g, ''), 'bracket');
  add(current.replace(/\b([a-z]+) or \1(er|est)\b/g, '$1$2'), 'comparative');
  // "spatially or metaphorically from a lower to a higher position": the manner goes.
  add(current.replace(/^[a-z]+ly or [a-z]+ly (?=\S)/, ''), 'alternative');
  for (let i = 0; i < 2; i++) {
    // Not an adverb: "spatially or metaphorically from a lower ..." is not "metaphorically".
    const lead = /^([a-z]+)(?: [a-z]+)? or (?=\S)/.exec(current);
    if (!lead || /ly$/.test(lead[1])) break;
    add(current.slice(lead[0].length), 'alternative');
  }
  return out;
}

// Where the text may be cut, as [index, break]: also before a participle that opens a phrase of
// its own ("the courses of action" [demanded by that force]).
function breakPoints(text) {
  const points = [];
  for (const list of [STRONG_BREAKS, WEAK_BREAKS, PARTICIPLE_BREAKS]) {
    for (const b of list) {
      for (let i = text.indexOf(b); i >= 0; i = text.indexOf(b, i + 1)) points.push([i, b]);
    }
  }
  for (const m of text.matchAll(/ (?=[a-z]+ed by )/g)) points.push([m.index, ' participle ']);
  // Before a participle in -ing that opens a phrase after a noun ("a sequence of images" [giving
  // the illusion of movement]).
  for (const m of text.matchAll(/(?<=[a-z]{3}s) (?=[a-z]{3,}ing (?:the|a|an|of|to|in|on|from|with)\b)/g)) {
    points.push([m.index, ' participle ']);
  }
  return points;
}

// The ways to say one definition in at most `limit` characters, best first, as {text, score}:
// the whole of it (shortened if it must be), else cut before a break so that what is left reads
// as a complete meaning, else cut at a word boundary.
export function meaningCandidates(text, wordnet = null, limit = MEANING_MAX_CHARS) {
  const found = new Map();
  const offer = (candidate, score) => {
    const t = tidy(candidate);
    if (!found.has(t) || found.get(t) < score) found.set(t, score);
  };
  const kept = (t) => (NARROWING.test(`${t} `) ? SCORE.narrowing : 0);
  for (const variant of shortenings(text, limit)) {
    const v = variant.text;
    if (v.length <= limit) {
      // The definition as it stands comes first; a shortened one that fits whole beats most cuts.
      offer(v, variant.shortened ? v.length + SCORE.whole - variant.cost + kept(v) : SCORE.asIs);
      continue;
    }
    for (const [i, b] of breakPoints(v)) {
      if (i > limit || i < MIN_CUT_CHARS) continue;
      const head = tidy(v.slice(0, i));
      const last = head.split(' ').pop();
      if (head.length < MIN_CUT_CHARS || endsUnfinished(head, wordnet) || !balanced(head)) continue;
      // "between the thorax" [and the pelvis], "either spoken" [or written]: half a pair.
      const phrase = head.slice(head.lastIndexOf(',') + 1);
      const paired = /\b(?:between|either|whether|both|neither)\b/.test(phrase);
      if ((b === ' and ' || b === ' or ') && paired) continue;
      let score = head.length - variant.cost + kept(head);
      if (STRONG_BREAKS.includes(b)) score += SCORE.strongBreak;
      if (PARTICIPLE_BREAKS.includes(b) || b === ' participle ') score += SCORE.participle;
      if (b === ' by ' && /(?:ed|en)$/.test(last)) score += SCORE.passive;
      if (head.includes('(')) score += SCORE.bracket;
      // "the act of pairing a male" [and female]: half of one noun phrase.
      if (b === ' and ' && /\b(?:a|an|the) \S+$/.test(head)) score += SCORE.halfPhrase;
      if (b === ' of ' && PARTITIVES.has(last.toLowerCase())) score += SCORE.partitive;
      if (b === ' of ') score += SCORE.ofCut;
      offer(head, score);
    }
    // A cut at a word boundary, without a dangling word or an unclosed bracket at the end.
    const words = v.slice(0, limit + 1).split(' ');
    words.pop(); // the word the limit cuts, or the space after the last whole one
    const little = () => words.length > 1 && DANGLING.has(words[words.length - 1].toLowerCase());
    while (little()) words.pop();
    // A participle at the limit goes with its noun ("a combination of interacting" [parts]).
    if (words.length > 1 && /[a-z]{3}ing$/.test(words[words.length - 1])) words.pop();
    while (little()) words.pop();
    // An adjective at the end goes too, unless that leaves too little ("recurring in scattered
    // and irregular or unpredictable" [instances]).
    const plain = [...words];
    while (plain.length > 1 && endsUnfinished(plain.join(' '), wordnet)) plain.pop();
    let head = (plain.join(' ').length >= MIN_PLAIN_CHARS ? plain : words).join(' ');
    if (!balanced(head)) head = head.slice(0, head.lastIndexOf('('));
    head = tidy(head);
    if (head.length > 0 && head.length <= limit) {
      offer(head, head.length + SCORE.wordCut - variant.cost + kept(head));
    }
  }
  return [...found.entries()]
    .map(([t, score]) => ({ text: t, score }))
    .sort((x, y) => y.score - x.score || y.text.length - x.text.length || x.text.localeCompare(y.text));
}

// A gloss as a short meaning: its first clause that is more than a usage label, whole if it fits
// in `limit` characters and else cut where the rest still reads as a complete meaning.
export function shortMeaning(gloss, wordnet = null, limit = MEANING_MAX_CHARS) {
  const clauses = definitionClauses(gloss);
  const clause = clauses.find((c) => !isLabelOnly(c)) || clauses[0] || '';
  const best = meaningCandidates(clause, wordnet, limit)[0];
  return best ? best.text : '';
}

// The word and its base forms, to tell a gloss that defines a word by itself.
function formsOf(word, wordnet) {
  return new Set([word, ...wordnet.allBaseForms(word)]);
}

// True when the text names one of the words (or a form of one): "engage or hire for work" for
// hire, "not easy" for hard in hard-easy.
// A word of the text counts when it is one of them or an inflection of one that is no entry of
// its own (remembering for remember, not opening for open).
function namesAny(text, targets, wordnet) {
  return wordsOf(text).some((t) => {
    if (t.length <= 2) return false;
    if (targets.has(t)) return true;
    if (wordnet.hasCommonLemma(t)) return false;
    return wordnet.allBaseForms(t).some((f) => targets.has(f));
  });
}

// The parts of speech a word or its base forms are mostly used in.
function posOf(word, wordnet) {
  const found = new Set();
  for (const f of formsOf(word, wordnet)) mainPos(f, wordnet).forEach((p) => found.add(p));
  return found;
}

// A circular clause made plain where that loses nothing: "engage or hire for work" (hire) becomes
// "engage for work", "heal or recover" (heal) "recover", "come to a halt, stop moving" (stop)
// "come to a halt".
function withoutSelf(clause, word, targets, wordnet) {
  const self = formsOf(word, wordnet);
  const names = (t) => namesAny(t, targets, wordnet);
  // Only the word's own name goes, for another word of its kind: "not married or related to the
  // unmarried state" keeps married, "declare to be true or admit" keeps admit.
  const swap = (x, y) => {
    if (!namesAny(x, self, wordnet) || names(y) || DANGLING.has(y)) return null;
    const [px, py] = [posOf(x, wordnet), posOf(y, wordnet)];
    return [...px].some((p) => py.has(p)) ? y : null;
  };
  // At the start of the definition or after an article only: "made heavy or weighted down" keeps
  // weighted, which "down" goes with.
  let text = clause.replace(/(^|\b(?:an?|the) )([a-z]+) or ([a-z]+)\b/g, (all, lead, x, y) => {
    const kept = swap(x, y) || swap(y, x);
    if (!kept) return all;
    if (!/^an? $/.test(lead)) return `${lead}${kept}`;
    return `${/^[aeiou]/.test(kept) ? 'an' : 'a'} ${kept}`;
  });
  const comma = text.lastIndexOf(', ');
  if (comma > 0 && names(text.slice(comma)) && !names(text.slice(0, comma))) {
    text = text.slice(0, comma);
  }
  return tidy(text);
}

// How many ways of saying one sense's meaning are offered to pick two that differ.
const OPTIONS_PER_CLAUSE = 4;

// The meanings a gloss can give the word, best first, as {text, circular}: the clauses that say
// what the word is before those that only name the word itself or the level's other word (not
// easy, for hard), and those before a clause that is only a usage label; among clauses of one
// kind, the first unless it can only be cut badly and a later one fits ("the property resulting"
// [from being or relating to the greater in number of two parts; the main part] for majority).
export function meaningOptions(gloss, word, others, wordnet) {
  const targets = new Set();
  for (const w of [word, ...others]) formsOf(w, wordnet).forEach((f) => targets.add(f));
  const clauses = definitionClauses(gloss)
    .filter((clause, order) => order === 0 || !continuesClause(clause, wordnet))
    .map((clause, order) => {
    // An aside in brackets that names a word of the level or remarks on usage goes: "(also used
    // as a term of address to your father)", "(`whole' is often used informally for `wholly')".
    const unremarked = tidy(
      clause.replace(/\s*\([^()]*\)/g, (aside) =>
        aside.includes('`') || circularWord(aside, [word, ...others], wordnet) ? '' : aside,
      ),
    );
    const plain = withoutSelf(unremarked || clause, word, targets, wordnet);
    const circular = namesAny(plain, targets, wordnet) || circularWord(plain, [word, ...others], wordnet) !== '';
    const rank = isLabelOnly(plain) ? 2 : circular ? 1 : 0;
    return { text: plain, circular: rank !== 0, rank, order };
  });
  const all = [];
  for (const c of clauses) {
    const before = clauses.filter((x) => x.rank === c.rank && x.order < c.order).length;
    for (const cand of meaningCandidates(c.text, wordnet).slice(0, OPTIONS_PER_CLAUSE)) {
      if (cand.text === '') continue;
      const score = cand.score + SCORE.laterClause * before;
      all.push({ text: cand.text, circular: c.circular, rank: c.rank, score });
    }
  }
  all.sort((x, y) => x.rank - y.rank || y.score - x.score);
  const options = [];
  for (const o of all) {
    if (!options.some((x) => x.text === o.text)) options.push({ text: o.text, circular: o.circular });
  }
  return options.length > 0 ? options : [{ text: '', circular: true }];
}

// The meanings of the word in the sense of the synset `key`: a gloss said shorter by hand
// (SHORT_GLOSSES) or else the gloss's options.
// A word that is no lemma of the synset (sights, of sight's) takes what is said by hand for the
// base form whose sense it is.
function senseOptions(key, word, others, wordnet) {
  const handKey = (w) => `${w} ${key[0]} ${wordnet.senseNumber(w, key)}`;
  const forms = [word, ...wordnet.allBaseForms(word).filter((b) => b !== word)];
  const hand = forms.map((w) => SHORT_GLOSSES.get(handKey(w))).find((h) => h);
  if (hand) return [{ text: hand.text, circular: false }];
  return meaningOptions(wordnet.synset(key).gloss, word, others, wordnet);
}

// Words that tell two meanings apart only in form.
const FORM_WORDS = new Set(
  'a an the and or of to in on at by for from with as being be is are that which who'.split(' '),
);

// True when each of the two meanings names something the other does not, or the two name the
// same things in another order (night: "the time after sunset and before sunrise", day: "the time
// after sunrise and before sunset"). "Being or located on or directed toward the side" for right
// and "located on or directed toward the side of the body" for left tell the player nothing.
export function distinctMeanings(a, b) {
  const content = (t) => wordsOf(t).filter((w) => !FORM_WORDS.has(w));
  const [ca, cb] = [content(a), content(b)];
  const [sa, sb] = [new Set(ca), new Set(cb)];
  if (ca.some((w) => !sb.has(w)) && cb.some((w) => !sa.has(w))) return true;
  return sa.size === sb.size && ca.every((w) => sb.has(w)) && ca.join(' ') !== cb.join(' ');
}

// What a circular meaning costs against a step down the list of options.
const CIRCULAR_COST = 3;

// The two options, one of each list, that tell the two words apart, taking as few steps down
// either list as it can and sparing circular meanings; null when none do.
function distinctPair(optionsA, optionsB) {
  let best = null;
  let bestCost = Infinity;
  optionsA.forEach((a, i) => {
    optionsB.forEach((b, j) => {
      const cost = i + j + CIRCULAR_COST * ((a.circular ? 1 : 0) + (b.circular ? 1 : 0));
      if (cost < bestCost && distinctMeanings(a.text, b.text)) {
        best = [a, b];
        bestCost = cost;
      }
    });
  });
  return best;
}

function fewestSenses(keys, words, wordnet) {
  const cost = (key) => words.reduce((sum, w) => sum + wordnet.senseNumber(w, key), 0);
  return [...keys].sort((x, y) => cost(x) - cost(y))[0];
}

// The parts of speech a word is commonly used in, the one it is used in most first.
function usedPos(word, wordnet) {
  const tags = (pos) => wordnet.posTagCount(word, pos);
  return mainPos(word, wordnet).sort((x, y) => tags(y) - tags(x));
}

function ownSenses(form, pos, wordnet) {
  return wordnet.senses(form, pos).filter((k) => wordnet.synset(k).lemmas.includes(form));
}

function tagsInAnyPos(form, wordnet) {
  return POS_LIST.reduce((sum, pos) => sum + wordnet.posTagCount(form, pos), 0);
}

// The entry whose sense a homophone takes, as {form, pos}: the word's own, in the part of speech
// it is used in most; but an inflected form whose own entry is a noun the semantic concordance
// never saw in use (won, the Korean money; sent, the Estonian; ways, of shipbuilding) takes its
// base form's when that has been seen: the longest base form it inflects, in a part of speech
// where the inflection fits, the most used first (sites: site, not sit). A form in -ing keeps its
// own entry, the act of its verb (mourning); so does an adjective (wheeled: having wheels).
function senseEntry(word, wordnet) {
  const own = usedPos(word, wordnet).filter((pos) => ownSenses(word, pos, wordnet).length > 0);
  const bases = wordnet
    .allBaseForms(word)
    .filter((b) => b !== word)
    .sort((x, y) => y.length - x.length || x.localeCompare(y));
  let base = null;
  for (const b of bases) {
    const fits = POS_LIST.filter(
      (pos) => wordnet.baseForms(word, pos).includes(b) && ownSenses(b, pos, wordnet).length > 0,
    ).sort((x, y) => wordnet.posTagCount(b, y) - wordnet.posTagCount(b, x));
    if (fits.length === 0) continue;
    const used = usedPos(b, wordnet).filter((pos) => fits.includes(pos));
    base = { form: b, pos: used.length > 0 ? used[0] : fits[0] };
    break;
  }
  if (own.length === 0) return base;
  const specialised =
    own[0] === 'n' && !word.endsWith('ing') && tagsInAnyPos(word, wordnet) === 0;
  if (base && specialised && tagsInAnyPos(base.form, wordnet) > 0) return base;
  return { form: word, pos: own[0] };
}

// The synset key of a sense chosen by hand (SENSE_CHOICES) for the word `name`: sense `sense` of
// `form` (the word itself unless the entry names another) in part of speech `pos`. A choice that
// names a sense WordNet lacks is an error in hand-meanings.js.
export function chosenSense(name, choice, wordnet) {
  const form = choice.form || name;
  const pos = POS_FILES[choice.pos] ? choice.pos : null;
  const key =
    pos && ownSenses(form, pos, wordnet).find((k) => wordnet.senseNumber(form, k) === choice.sense);
  if (!key) {
    const posName = POS_FILES[choice.pos] || `part of speech "${choice.pos}"`;
    throw new Error(
      `hand-meanings.js: SENSE_CHOICES "${name}": WordNet has no ${posName} sense ${choice.sense} of "${form}"`,
    );
  }
  return key;
}

// The synset key of a homophone's sense: its own first sense in the part of speech it is used in
// most (or its base form's, see senseEntry), unless SENSE_CHOICES picks another for the word, or
// for the base form in the part of speech it inflects (chute's for chutes; not bear's noun for
// bears the verb, were there a level of it).
export function homophoneSense(word, wordnet, choices = SENSE_CHOICES) {
  if (choices.has(word)) return chosenSense(word, choices.get(word), wordnet);
  const entry = senseEntry(word, wordnet);
  if (!entry) return null;
  const choice = choices.get(entry.form);
  if (choice && !choice.form && wordnet.baseForms(word, choice.pos).includes(entry.form)) {
    return chosenSense(entry.form, choice, wordnet);
  }
  return ownSenses(entry.form, entry.pos, wordnet)[0];
}

// A link is used about as often as the most used one with at least this share of its tags.
const WELL_USED_SHARE = [3, 4];

// The antonym links between the two words, the one a player means first: in a part of speech
// both words are mostly used in, with meanings that tell the words apart and define neither by
// itself or the other, the most often seen in use (sense tag counts), first senses first. Each
// link comes as {keys: [given's, answer's], meanings: [option, option]}.
function rankedAntonymLinks(given, answer, sources) {
  const { wordnet } = sources;
  const shared = mainPos(given, wordnet).filter((p) => mainPos(answer, wordnet).includes(p));
  const seen = new Set();
  const ranked = [];
  for (const l of everydayAntonymLinks(given, answer, sources)) {
    const keys = l.from === given ? [l.fromKey, l.toKey] : [l.toKey, l.fromKey];
    if (seen.has(keys.join(' '))) continue;
    seen.add(keys.join(' '));
    const optionsG = senseOptions(keys[0], given, [answer], wordnet);
    const optionsA = senseOptions(keys[1], answer, [given], wordnet);
    const pair = distinctPair(optionsG, optionsA);
    const meanings = pair || [optionsG[0], optionsA[0]];
    const senses = [wordnet.senseNumber(given, keys[0]), wordnet.senseNumber(answer, keys[1])];
    ranked.push({
      keys,
      meanings,
      tags: wordnet.tagCount(given, keys[0]) + wordnet.tagCount(answer, keys[1]),
      rank: [shared.includes(l.pos) ? 0 : 1, pair ? 0 : 1],
      circular: meanings.filter((m) => m.circular).length,
      senses: [Math.min(...senses), Math.max(...senses)],
    });
  }
  // Among the links in the best part of speech, those seen in use about as often as the most
  // used one are told apart by their meanings first: one that defines neither word by itself or
  // the other (remember, "keep in mind"; forget, "dismiss from the mind") beats one that does
  // (forget, "be unable to remember").
  for (const r of ranked) r.group = r.rank.join();
  for (const r of ranked) {
    const rivals = ranked.filter((x) => x.group === r.group);
    const most = Math.max(...rivals.map((x) => x.tags));
    const wellUsed = r.tags * WELL_USED_SHARE[1] >= most * WELL_USED_SHARE[0];
    r.rank.push(wellUsed ? 0 : 1, r.circular, -r.tags, ...r.senses);
  }
  const compare = (x, y) => {
    for (let i = 0; i < x.rank.length; i++) if (x.rank[i] !== y.rank[i]) return x.rank[i] - y.rank[i];
    return x.keys.join(' ').localeCompare(y.keys.join(' '));
  };
  return ranked.sort(compare);
}

// The WordNet synset keys [given, answer] whose glosses give the level's meanings.
export function levelSenses(type, given, answer, sources) {
  const { wordnet } = sources;
  if (type === 'antonyms') {
    const best = rankedAntonymLinks(given, answer, sources)[0];
    return best ? best.keys : [null, null];
  }
  if (type === 'synonyms') {
    const everyday = everydaySynsets(given, answer, sources);
    const keys = everyday.length > 0 ? everyday : sharedSynsets(given, answer, wordnet);
    const key = fewestSenses(keys, [given, answer], wordnet);
    return [key || null, key || null];
  }
  return [homophoneSense(given, wordnet), homophoneSense(answer, wordnet)];
}

// The word of a meaning that names a word of the level or shares its stem (sparkling for still
// in sparkling-still, enemy in "a personal enemy" for foe-enemy), or '': a meaning must say what
// a word is without it.
export function circularWord(text, words, wordnet) {
  for (const t of wordsOf(text)) {
    if (t.length < 3) continue;
    for (const w of words) {
      if (t === w || sharesStem(t, w, wordnet)) return t;
    }
  }
  return '';
}

// A synonym level's shared meaning and each word's example: [meaning, example of given,
// example of answer]. The meaning names neither word.
function synonymMeanings(given, answer, sources) {
  const { wordnet } = sources;
  const [key] = levelSenses('synonyms', given, answer, sources);
  if (!key) return ['', '', ''];
  const options = senseOptions(key, given, [answer], wordnet);
  const plain = options.find((o) => !o.circular) || options[0];
  return [plain.text, exampleOf(given, key, wordnet), exampleOf(answer, key, wordnet)];
}

// The meanings [of given, of answer] (for synonyms, see synonymMeanings). A word with a meaning
// written by hand takes it: a
// closed-class word WordNet knows, if at all, only in another use (i: iodine), or a word whose
// WordNet glosses give no plain meaning (deer). A word with neither gets '' (the checker refuses
// it).
export function levelMeanings(type, given, answer, sources) {
  if (type === 'synonyms') return synonymMeanings(given, answer, sources);
  const { wordnet } = sources;
  const words = [given, answer];
  let options;
  if (type === 'antonyms') {
    const best = rankedAntonymLinks(given, answer, sources)[0];
    options = best ? best.meanings.map((m) => [m]) : [null, null];
  } else {
    options = levelSenses(type, given, answer, sources).map((key, i) =>
      key ? senseOptions(key, words[i], [words[1 - i]], wordnet) : null,
    );
  }
  const texts = words.map((word, i) => {
    if (HAND_MEANINGS.has(word)) return [{ text: HAND_MEANINGS.get(word) }];
    return options[i] || [{ text: '' }];
  });
  const pair = distinctPair(texts[0], texts[1]) || [texts[0][0], texts[1][0]];
  return pair.map((o) => o.text);
}

export function meaningsFileName(listFile) {
  return listFile.replace(/\.txt$/, '.meanings.txt');
}

// One line per level: "given-answer<TAB>meaning of given<TAB>meaning of answer", or for
// synonyms "given-answer<TAB>what both mean<TAB>example of given<TAB>example of answer".
export function meaningsText(type, levels, sources) {
  return levels
    .map((l) => `${[`${l.given}-${l.answer}`, ...levelMeanings(type, l.given, l.answer, sources)].join('\t')}\n`)
    .join('');
}

// What each field after the pair holds, with its longest length, by list type.
function fieldsOf(type, l) {
  if (type === 'synonyms') {
    return [
      { what: `the meaning of "${l.given}-${l.answer}"`, max: MEANING_MAX_CHARS, meaning: true },
      { what: `the example of "${l.given}"`, max: EXAMPLE_MAX_CHARS, word: l.given },
      { what: `the example of "${l.answer}"`, max: EXAMPLE_MAX_CHARS, word: l.answer },
    ];
  }
  return [
    { what: `the meaning of "${l.given}"`, max: MEANING_MAX_CHARS, meaning: true, other: l.answer, self: l.given },
    { what: `the meaning of "${l.answer}"`, max: MEANING_MAX_CHARS, meaning: true, other: l.given, self: l.answer },
  ];
}

// How many meanings of a list name their own word or its stem ("north: ... coming from the
// north"): the builder prints it.
export function selfNamedMeanings(type, levels, sources) {
  if (type === 'synonyms') return 0;
  let n = 0;
  for (const l of levels) {
    const [g, a] = levelMeanings(type, l.given, l.answer, sources);
    if (circularWord(g, [l.given], sources.wordnet)) n++;
    if (circularWord(a, [l.answer], sources.wordnet)) n++;
  }
  return n;
}

// The faults of a meanings file against its list's levels, as [1-based line, message] pairs.
export function meaningsFaults(type, text, levels, sources) {
  const faults = [];
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  else faults.push([lines.length, 'the file does not end with a line feed']);
  if (lines.length !== levels.length) {
    faults.push([lines.length, `${lines.length} lines, the list has ${levels.length} levels`]);
  }
  const form =
    type === 'synonyms'
      ? 'given-answer<TAB>meaning<TAB>example<TAB>example'
      : 'given-answer<TAB>meaning<TAB>meaning';
  lines.forEach((line, i) => {
    const n = i + 1;
    const parts = line.split('\t');
    const l = levels[i];
    if (!l || parts[0] !== `${l.given}-${l.answer}`) {
      faults.push([n, `"${parts[0]}" is not the list's level ${n}`]);
      return;
    }
    const fields = fieldsOf(type, l);
    if (parts.length !== fields.length + 1) {
      faults.push([n, `not of the form ${form}`]);
      return;
    }
    fields.forEach((f, k) => {
      const text = parts[k + 1];
      if (text.trim() === '') faults.push([n, `no text for ${f.what}`]);
      if (text.length > f.max) faults.push([n, `${f.what} is longer than ${f.max} characters`]);
      // A meaning never names the level's other word or its stem, which would give the answer
      // away or define one word by the other ("not sparkling" for still); a two-word meaning
      // names neither.
      const names = f.other ? [f.other] : [l.given, l.answer];
      const circular = f.meaning ? circularWord(text, names, sources.wordnet) : '';
      if (circular) faults.push([n, `${f.what} names "${circular}", the other word of the level or its stem`]);
      // Nor its own word: "a personal enemy" explains enemy with itself.
      const self = f.self ? circularWord(text, [f.self], sources.wordnet) : '';
      if (self) faults.push([n, `${f.what} names "${self}", the word itself or its stem`]);
      if (f.word && text && !holdsWord(text, f.word, sources.wordnet)) {
        faults.push([n, `${f.what} does not hold the word`]);
      }
    });
    const expected = levelMeanings(type, l.given, l.answer, sources);
    if (parts.slice(1).join('\t') !== expected.join('\t')) {
      faults.push([n, `the meanings differ from the sources': "${expected.join('" / "')}"`]);
    }
  });
  return faults;
}
