// Meanings for the level-complete panel: cut glosses, the sense each type uses, the file check.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { HAND_MEANINGS, SENSE_CHOICES, SHORT_GLOSSES } from '../hand-meanings.js';
import { normaliseRp } from '../lib/speech.js';
import {
  chosenSense,
  distinctMeanings,
  homophoneSense,
  circularWord,
  levelMeanings,
  MEANING_MAX_CHARS,
  meaningOptions,
  meaningsFaults,
  meaningsText,
  shortMeaning,
} from '../lib/meanings.js';
import { loadSources } from '../lib/sources.js';

let sources;
before(async () => {
  sources = await loadSources();
});

test('a gloss becomes a short meaning that reads complete', () => {
  const cases = [
    // Examples go; a definition that fits stays whole, brackets and all.
    ['express in words; "He said that he wanted to marry her"', 'express in words'],
    [
      'a large natural stream of water (larger than a creek); "the river was navigable for 50 miles"',
      'a large natural stream of water (larger than a creek)',
    ],
    // A narrowing clause goes first.
    [
      'having desirable or positive qualities especially those suitable for a thing specified',
      'having desirable or positive qualities',
    ],
    // A leading remark goes; the cut ends on the last whole alternative, not "or attained".
    [
      '(used especially of persons) having lived for a relatively long time or attained a specific age',
      'having lived for a relatively long time',
    ],
    // Used to end "... or degree or being".
    [
      'coming after all others in time or space or degree or being the only one remaining',
      'coming after all others in time or space or degree',
    ],
    // Not on a quantifier ("and few"), an adverb ("partly"), an adjective ("a single"), half a
    // pair ("between the thorax"), a part without its whole ("a large body").
    [
      'the state of having little or no money and few or no material possessions',
      'the state of having little or no money',
    ],
    [
      'the lowermost portion of a structure partly or wholly below ground level',
      'the lowermost portion of a structure',
    ],
    [
      'a politically organized body of people under a single government',
      'a politically organized body of people',
    ],
    [
      'the region of the body of a vertebrate between the thorax and the pelvis',
      'the region of the body of a vertebrate',
    ],
    [
      'a division of an ocean or a large body of salt water partially enclosed by land',
      'a division of an ocean',
    ],
    // Nor on a comparative without its noun, "in order" without its aim, a verb waiting for its
    // object; back to a plain end if that is all there is.
    [
      'an area that is approximately central within some larger region',
      'an area that is approximately central',
    ],
    [
      'consider in detail and subject to an analysis in order to discover essential features or meaning',
      'consider in detail and subject to an analysis',
    ],
    ['have a beginning, in a temporal, spatial, or evaluative sense', 'have a beginning'],
    // Nor on half of one noun phrase ("a male" [and female]) or an adjective after "the" (the
    // oral [and nasal cavities]); a noun after it is whole (the opposite).
    [
      'the act of pairing a male and female for reproductive purposes',
      'the act of pairing a male and female',
    ],
    [
      'the upper surface of the mouth that separates the oral and nasal cavities',
      'the upper surface of the mouth',
    ],
    [
      'of relatively small extent from one surface to the opposite or in cross section',
      'of relatively small extent from one surface to the opposite',
    ],
    // An aside in brackets goes when that lets the rest fit whole; so may a leading manner.
    ['spatially or metaphorically from a lower to a higher position', 'from a lower to a higher position'],
    [
      'a very young child (birth to 1 year) who has not yet begun to walk or talk',
      'a very young child who has not yet begun to walk or talk',
    ],
    // Alternatives that share an object are not left without it ("... or characteristic").
    [
      'relating to or originating in or characteristic of another place or part of the world',
      'originating in or characteristic of another place',
    ],
    // A clause that is only a usage label gives way to the next; a label that opens one goes.
    [
      'used of physical heat; having a high or higher than desirable temperature or giving off heat',
      'having a high or higher than desirable temperature',
    ],
    ['primarily temporal sense; indicating or being or seeming to be limited in duration', 'indicating or being or seeming to be limited in duration'],
    ['an informal term for a youth or man; "a nice guy"', 'a youth or man'],
    ['archaic terms for a wedding or wedding feast', 'a wedding or wedding feast'],
    ['x'.repeat(70), ''], // one unbreakable word: nothing whole to keep
  ];
  // The cuts, at a limit tighter than the panel's, so that these glosses must be cut.
  const limit = 60;
  for (const [gloss, expected] of cases) {
    const meaning = shortMeaning(gloss, sources.wordnet, limit);
    assert.equal(meaning, expected, gloss);
    assert.ok(meaning.length <= limit);
  }
  // At the panel's limit a gloss that fits is shown whole, narrowing clause and all.
  const good = 'having desirable or positive qualities especially those suitable for a thing specified';
  assert.equal(shortMeaning(good, sources.wordnet), good);
  assert.ok(good.length <= MEANING_MAX_CHARS);
});

test('a meaning does not define the word by itself or by the other word of its level', () => {
  const { wordnet } = sources;
  const cases = [
    // The word's own name goes where another word of its kind stands beside it.
    ['engage or hire for work', 'hire', [], 'engage for work'],
    ['heal or recover', 'heal', [], 'recover'],
    ['come to a halt, stop moving', 'stop', [], 'come to a halt'],
    // Else the next clause that names neither word.
    ['not easy; requiring great physical or mental effort to accomplish or comprehend or endure', 'hard', ['easy'], 'requiring great physical or mental effort to accomplish or comprehend or endure'],
    ['chew (food); to bite and grind with the teeth', 'chew', [], 'to bite and grind with the teeth'],
    ['recall knowledge from memory; have a recollection', 'remember', ['recall'], 'have a recollection'],
    // A clause that only goes on with the one before is no meaning of its own.
    ['feeling self-respect or pleasure in something by which you measure your self-worth; or being a reason for pride', 'proud', [], 'feeling self-respect or pleasure in something by which you measure your self-worth'],
    // The other word is not swapped out: "not married" is the meaning of single.
    ['not married or related to the unmarried state', 'single', ['married'], 'not married or related to the unmarried state'],
    // With nothing better, a circular meaning stands.
    ['cause to open or to become open', 'open', ['shut'], 'cause to open or to become open'],
  ];
  for (const [gloss, word, others, expected] of cases) {
    assert.equal(meaningOptions(gloss, word, others, wordnet)[0].text, expected, `${word}: ${gloss}`);
  }
});

test('the two meanings of a level tell its words apart', () => {
  const cases = [
    ['being or located on or directed toward the side', 'located on or directed toward the side of the body', false],
    ['situated in or facing', 'situated in or facing', false],
    // The same words in another order: night and day.
    ['the time after sunset and before sunrise', 'the time after sunrise and before sunset', true],
    ['being or existing in a specified place', 'not being in a specified place', true],
  ];
  for (const [a, b, distinct] of cases) assert.equal(distinctMeanings(a, b), distinct, `${a} / ${b}`);
  // Levels whose first cut gave both words the same text.
  const levels = [
    ['right', 'left', /east/, /west/],
    ['south', 'north', /right as you face/, /left as you face/],
    ['long', 'short', /duration/, /limited in duration/],
    ['night', 'day', /after sunset/, /after sunrise/],
  ];
  for (const [given, answer, g, a] of levels) {
    const meanings = levelMeanings('antonyms', given, answer, sources);
    assert.match(meanings[0], g, `${given}-${answer}: ${meanings}`);
    assert.match(meanings[1], a, `${given}-${answer}: ${meanings}`);
    assert.ok(distinctMeanings(...meanings), `${given}-${answer}: ${meanings}`);
  }
});

test('an antonym level takes the link a player means', () => {
  const cases = [
    // The adjectives, not the verbs "treat unjustly" and "make reparations or amends for".
    ['wrong', 'right', 'not correct', 'free from error'],
    // The links most seen in use, first senses first: not "dispassionate" and "compassionate".
    ['hard', 'soft', 'resisting weight or pressure', 'yielding readily to pressure or weight'],
    // Adjectives, not "people without possessions or wealth (considered as a group)".
    ['poor', 'rich', 'having little money or few possessions', 'possessing material wealth'],
    // Of two links seen about as often, the one not defining forget by remember.
    ['remember', 'forget', 'keep in mind for attention or consideration', 'dismiss from the mind'],
    // But a link seen far more often wins even so (back as a verb is hardly used).
    ['back', 'front', 'at or nearest the rear', 'at or nearest the side that faces forward'],
    ['hot', 'cold', 'having a high or higher than desirable temperature or giving off heat or feeling', 'having a low temperature; not warm'],
  ];
  for (const [given, answer, g, a] of cases) {
    assert.deepEqual(levelMeanings('antonyms', given, answer, sources), [g, a], `${given}-${answer}`);
  }
});

test('a homophone takes the sense of the entry it is', () => {
  const cases = [
    // A form whose own entry is an unused noun takes its base form's: the longest one it
    // inflects (sites: site, not sit), or the exception list's (won: win, not the Korean money).
    ['sites', 'the piece of land on which something is located (or is to be located)'],
    ['won', 'be victorious'],
    ['sent', 'cause to go somewhere'],
    ['wines', 'fermented juice (of grapes especially)'],
    ['planes', 'an aircraft that has a fixed wing and is powered by propellers or jets'],
    // In the part of speech the inflection fits: the noun sore, not the adjective.
    ['sores', 'an open skin infection'],
    // A form in -ing or an adjective keeps its own entry.
    ['mourning', 'state of sorrow over the death or departure of a loved one'],
    ['wheeled', 'mounted on rollers that turn on axles'],
  ];
  for (const [word, expected] of cases) {
    assert.equal(levelMeanings('homophones', word, word, sources)[0], expected, word);
  }
  // Closed-class words have their meanings written by hand.
  assert.deepEqual(levelMeanings('homophones', 'their', 'there', sources), [
    'belonging to them',
    'in or at that place',
  ]);
  // Synonyms share their sense, shown once, with each word in use.
  const [both, big, large] = levelMeanings('synonyms', 'big', 'large', sources);
  assert.equal(both, 'above average in size or number or quantity or magnitude or extent');
  assert.match(big, /\bbig\b/);
  assert.match(large, /\blarge\b/);
});

test('hand sense choices hold for the word and the forms that inflect it in that sense', () => {
  const { wordnet } = sources;
  const cases = [
    ['chute', 'sloping channel through which things can descend'],
    ['chutes', 'sloping channel through which things can descend'],
    ['bears', 'massive plantigrade carnivorous or omnivorous mammals with long shaggy coats and strong claws'],
    // righter inflects the adjective right; rights the noun, which the choice leaves alone.
    ['righter', 'free from error'],
    ['rights', 'an abstract idea of that which is due to a person or governmental body by law or tradition or nature'],
    ['dyed', 'change the shade of cloth or hair with a stain that soaks in'],
  ];
  for (const [word, expected] of cases) {
    assert.equal(levelMeanings('homophones', word, word, sources)[0], expected, word);
  }
  // Every choice names a sense WordNet has, says why, and changes what the rule would pick.
  for (const [word, choice] of SENSE_CHOICES) {
    const key = chosenSense(word, choice, wordnet);
    assert.ok(choice.reason && choice.reason.length > 0, word);
    assert.notEqual(homophoneSense(word, wordnet, new Map()), key, `${word}: the rule already picks it`);
  }
  assert.throws(
    () => chosenSense('chute', { pos: 'n', sense: 9 }, wordnet),
    /hand-meanings\.js: SENSE_CHOICES "chute": WordNet has no noun sense 9 of "chute"/,
  );
  assert.throws(() => chosenSense('chute', { pos: 'x', sense: 1 }, wordnet), /part of speech "x"/);
  for (const [word, meaning] of HAND_MEANINGS) {
    assert.ok(meaning.length > 0 && meaning.length <= MEANING_MAX_CHARS, word);
  }
  assert.equal(levelMeanings('homophones', 'dear', 'deer', sources)[1], HAND_MEANINGS.get('deer'));
});

test('a gloss said shorter by hand holds for its sense only', () => {
  const { wordnet } = sources;
  assert.equal(levelMeanings('antonyms', 'dead', 'alive', sources)[0], 'no longer having life');
  // Dead the noun takes its own ("people who are no longer living" names living).
  assert.equal(levelMeanings('antonyms', 'living', 'dead', sources)[1], 'people who have died');
  // Each names a sense WordNet has, and says it otherwise than WordNet, with a reason.
  for (const [id, { text, reason }] of SHORT_GLOSSES) {
    const [word, pos, n] = id.split(' ');
    const key = wordnet.senses(word, pos)[Number(n) - 1];
    assert.ok(key, `${id}: no such sense`);
    assert.notEqual(wordnet.synset(key).gloss.split('"')[0].replace(/;\s*$/, '').trim(), text, id);
    assert.ok(text.length <= MEANING_MAX_CHARS && reason, id);
  }
});

test('no meaning explains a word with itself: a gloss that names it is said by hand, a form taking its base form\'s', () => {
  const cases = [
    // WordNet: "situated in or facing or moving toward or coming from the north"
    ['antonyms', 'south', 'north'],
    // "a personal enemy"
    ['antonyms', 'friend', 'enemy'],
    // "an instance of visual perception" (visual is sight's derivation); sights takes sight's
    ['homophones', 'sight', 'site'],
    ['homophones', 'sights', 'sites'],
    // a hand meaning of a closed-class word: "switched off" no more
    ['antonyms', 'on', 'off'],
  ];
  const shown = new Map();
  for (const [type, given, answer] of cases) {
    const meanings = levelMeanings(type, given, answer, sources);
    [given, answer].forEach((w, i) => {
      assert.ok(meanings[i], `${w}: no meaning`);
      assert.equal(circularWord(meanings[i], [w], sources.wordnet), '', `${w}: "${meanings[i]}"`);
      shown.set(w, meanings[i]);
    });
  }
  assert.equal(shown.get('sights'), shown.get('sight'));
});

test('the meanings file is checked line by line against its list', () => {
  const levels = [
    { given: 'hot', answer: 'cold' },
    { given: 'up', answer: 'down' },
  ];
  const good = meaningsText('antonyms', levels, sources);
  assert.deepEqual(meaningsFaults('antonyms', good, levels, sources), []);
  const [first, second] = good.split('\n');
  const cases = [
    [`${first}\n`, /^1: 1 lines, the list has 2 levels/],
    [`${first}\n${second}`, /^2: the file does not end with a line feed/],
    [`${first}\ndown-up\ta\tb\n`, /^2: "down-up" is not the list's level 2/],
    [`${first}\nup-down\t\tb\n`, /^2: no text for the meaning of "up"/],
    [`${first}\nup-down\t${'a '.repeat(60)}\tb\n`, /^2: the meaning of "up" is longer than 100/],
    // A meaning that names the other word of the level, or its stem.
    [`${first}\nup-down\tnot down\tb\n`, /^2: the meaning of "up" names "down", the other word/],
    [`${first}\nup-down\tthe way opposite downward\tb\n`, /^2: the meaning of "up" names "downward"/],
    // Nor its own word or its stem.
    [`hot-cold\tvery hot to touch\tb\n${second}\n`, /^1: the meaning of "hot" names "hot", the word itself/],
    [`hot-cold\ta\tfeeling coldness\n${second}\n`, /^1: the meaning of "cold" names "coldness", the word itself or its stem/],
    [`${first}\nup-down\ta\tb\tc\n`, /^2: not of the form given-answer<TAB>meaning<TAB>meaning/],
    [`${first}\nup-down only\n`, /^2: "up-down only" is not the list's level 2/],
    [`${first}\nup-down\tsomewhere\tb\n`, /^2: the meanings differ from the sources'/],
  ];
  for (const [text, expected] of cases) {
    const faults = meaningsFaults('antonyms', text, levels, sources).map(([l, m]) => `${l}: ${m}`);
    assert.ok(faults.some((f) => expected.test(f)), `${expected}: ${JSON.stringify(faults)}`);
  }
});

test('a synonym level shows one shared meaning, naming neither word, and each word in use', () => {
  const levels = [
    { given: 'last', answer: 'final' },
    { given: 'tell', answer: 'say' },
  ];
  const good = meaningsText('synonyms', levels, sources);
  assert.deepEqual(meaningsFaults('synonyms', good, levels, sources), []);
  const [first, second] = good.split('\n');
  assert.equal(second, 'tell-say\texpress in words\ttell me what is bothering you\tHe said that he wanted to marry her');
  const cases = [
    [`${first}\ntell-say\texpress in words\tb\n`, /^2: not of the form given-answer<TAB>meaning<TAB>example<TAB>example/],
    [`${first}\ntell-say\tsay it in words\ta tale\tsay it\n`, /^2: the meaning of "tell-say" names "say"/],
    [`${first}\ntell-say\texpress in words\t${'a '.repeat(30)}\tsay it\n`, /^2: the example of "tell" is longer than 50/],
    [`${first}\ntell-say\texpress in words\tspeak up\tsay it\n`, /^2: the example of "tell" does not hold the word/],
    [`${first}\ntell-say\texpress in words\t\tsay it\n`, /^2: no text for the example of "tell"/],
  ];
  for (const [text, expected] of cases) {
    const faults = meaningsFaults('synonyms', text, levels, sources).map(([l, m]) => `${l}: ${m}`);
    assert.ok(faults.some((f) => expected.test(f)), `${expected}: ${JSON.stringify(faults)}`);
  }
});

test('the stems a meaning may not name', () => {
  const { wordnet } = sources;
  const cases = [
    ['not sparkling', ['still', 'sparkling'], 'sparkling'],
    ['free from dirt or impurities', ['dirty'], 'dirt'],
    ['a person whose job is to teach', ['teacher'], 'teach'],
    ['having desirable or positive qualities', ['bad'], ''], // an attribute is no stem
    ['the time after sunset', ['day'], ''],
    ['a coin of little value', ['cent'], ''],
  ];
  for (const [text, words, expected] of cases) assert.equal(circularWord(text, words, wordnet), expected, text);
});

test("espeak's RP mnemonics are compared without stress and spelling-only differences", () => {
  const cases = [
    ["t'u:", 't_u:'.replace('_', '')],
    ["'aI@L", 'aI@l'],
    ["b,I2z'A@", 'bIzA@'],
    ["h'aIa#", 'haI@'],
    ["h'aN3z", 'haN@z'],
    ["l'Evi:", 'lEvi'],
    ["D,e@r-", 'De@'],
  ];
  for (const [raw, expected] of cases) assert.equal(normaliseRp(raw), expected, raw);
  assert.notEqual(normaliseRp("m'ari"), normaliseRp("m'Eri")); // marry, merry
});
