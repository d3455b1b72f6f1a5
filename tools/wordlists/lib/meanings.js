// What the two words of a level mean, in the sense the level uses, from WordNet's glosses: the
// shared sense for synonyms, the two linked senses for antonyms, each word's own first sense for
// homophones. Words WordNet lacks or knows only in another use (too, their, for) get a meaning
// written by hand (hand-meanings.js).
//
// The meanings file sits next to its list (antonyms.meanings.txt beside antonyms.txt): one line
// per level, in the list's order, "given-answer<TAB>meaning of given<TAB>meaning of answer".
import { HAND_MEANINGS } from '../hand-meanings.js';
import { everydayAntonymLinks, mainPos } from './acceptance.js';
import { FUNCTION_WORDS } from './function-words.js';
import { sharedSynsets } from './rules.js';
import { POS_FILES } from './wordnet.js';

const POS_LIST = Object.keys(POS_FILES);

export const MEANING_MAX_CHARS = 60;

// Words a cut meaning should not end on.
const DANGLING = new Set(
  'a an and as at by especially e.g. for from in into of on or the to that with which who whose'.split(
    ' ',
  ),
);

// Where a long definition may end early: before a clause that only narrows it down.
const CLAUSE_BREAKS = [', ', ' especially ', ' usually ', ' often ', ' typically ', ' as of '];
// A meaning cut at a clause break keeps at least this much.
const MIN_CLAUSE_CHARS = 20;

// The definition part of a gloss (before the examples and any second clause), no longer than
// MEANING_MAX_CHARS: cut before a narrowing clause or else at a word boundary, without a dangling
// little word or comma at the end.
export function shortMeaning(gloss) {
  let text = gloss.split(/;|\s"/)[0].replace(/\s+/g, ' ').trim();
  // A leading remark on usage, "(used especially of persons) having lived...", goes.
  const remark = /^\([^)]*\)\s*/.exec(text);
  if (remark && remark[0].length < text.length) text = text.slice(remark[0].length);
  if (text.length > MEANING_MAX_CHARS) {
    const head = text.slice(0, MEANING_MAX_CHARS + 1);
    const breaks = CLAUSE_BREAKS.map((b) => head.lastIndexOf(b)).filter((i) => i >= MIN_CLAUSE_CHARS);
    let words;
    if (breaks.length > 0) {
      words = head.slice(0, Math.max(...breaks)).split(' ');
    } else {
      words = head.split(' ');
      words.pop(); // the word the limit cuts, or the space after the last whole one
    }
    while (words.length > 1 && DANGLING.has(words[words.length - 1].toLowerCase())) words.pop();
    text = words.join(' ');
  }
  // An unclosed bracket left by the cut goes, with what follows it.
  if ((text.match(/\(/g) || []).length > (text.match(/\)/g) || []).length) {
    text = text.slice(0, text.lastIndexOf('(')).trim();
  }
  return text.replace(/[,:(\s]+$/, '');
}

function fewestSenses(keys, words, wordnet) {
  const cost = (key) => words.reduce((sum, w) => sum + wordnet.senseNumber(w, key), 0);
  return [...keys].sort((x, y) => cost(x) - cost(y))[0];
}

// The synset key of a word's own first sense: in the part of speech it is mostly used in, of the
// word itself or else of its base form in a part of speech the inflection fits (sores: the noun
// sore, not the adjective).
function firstSense(word, wordnet) {
  const own = (form, pos) =>
    wordnet.senses(form, pos).find((k) => wordnet.synset(k).lemmas.includes(form));
  for (const pos of mainPos(word, wordnet)) {
    const key = own(word, pos);
    if (key) return key;
  }
  for (const base of wordnet.allBaseForms(word).filter((b) => b !== word)) {
    const fits = mainPos(base, wordnet).filter((pos) => wordnet.baseForms(word, pos).includes(base));
    const poses = fits.length > 0 ? fits : POS_LIST.filter((pos) => wordnet.baseForms(word, pos).includes(base));
    for (const pos of poses) {
      const key = own(base, pos);
      if (key) return key;
    }
  }
  return null;
}

// The WordNet synset keys [given, answer] whose glosses give the level's meanings.
export function levelSenses(type, given, answer, sources) {
  const { wordnet } = sources;
  if (type === 'antonyms') {
    const links = everydayAntonymLinks(given, answer, sources);
    const cost = (l) => wordnet.senseNumber(l.from, l.fromKey) + wordnet.senseNumber(l.to, l.toKey);
    const best = [...links].sort((x, y) => cost(x) - cost(y))[0];
    if (!best) return [null, null];
    return best.from === given ? [best.fromKey, best.toKey] : [best.toKey, best.fromKey];
  }
  if (type === 'synonyms') {
    const key = fewestSenses(sharedSynsets(given, answer, wordnet), [given, answer], wordnet);
    return [key || null, key || null];
  }
  return [firstSense(given, wordnet), firstSense(answer, wordnet)];
}

// The meanings [of given, of answer]; a word with neither a hand meaning nor a WordNet sense
// gets '' (the checker refuses it).
export function levelMeanings(type, given, answer, sources) {
  const { wordnet } = sources;
  const keys = levelSenses(type, given, answer, sources);
  return [given, answer].map((word, i) => {
    // Closed-class words are known to WordNet, if at all, only in another use (i: iodine).
    if (HAND_MEANINGS.has(word) && (FUNCTION_WORDS.has(word) || !keys[i])) {
      return HAND_MEANINGS.get(word);
    }
    if (keys[i]) return shortMeaning(wordnet.synset(keys[i]).gloss);
    return HAND_MEANINGS.get(word) || '';
  });
}

export function meaningsFileName(listFile) {
  return listFile.replace(/\.txt$/, '.meanings.txt');
}

export function meaningsText(type, levels, sources) {
  return levels
    .map((l) => {
      const [g, a] = levelMeanings(type, l.given, l.answer, sources);
      return `${l.given}-${l.answer}\t${g}\t${a}\n`;
    })
    .join('');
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
  lines.forEach((line, i) => {
    const n = i + 1;
    const parts = line.split('\t');
    const l = levels[i];
    if (parts.length !== 3) {
      faults.push([n, 'not of the form given-answer<TAB>meaning<TAB>meaning']);
      return;
    }
    if (!l || parts[0] !== `${l.given}-${l.answer}`) {
      faults.push([n, `"${parts[0]}" is not the list's level ${n}`]);
      return;
    }
    [1, 2].forEach((p) => {
      const word = p === 1 ? l.given : l.answer;
      if (parts[p].trim() === '') faults.push([n, `no meaning for "${word}"`]);
      if (parts[p].length > MEANING_MAX_CHARS) {
        faults.push([n, `the meaning of "${word}" is longer than ${MEANING_MAX_CHARS} characters`]);
      }
    });
    const expected = levelMeanings(type, l.given, l.answer, sources);
    if (parts[1] !== expected[0] || parts[2] !== expected[1]) {
      faults.push([n, `the meanings differ from the sources': "${expected.join('" / "')}"`]);
    }
  });
  return faults;
}
