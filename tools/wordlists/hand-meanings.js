// Meanings written by hand for the level-complete panel, at most 60 characters each: words WordNet
// lacks or knows only in another use (closed-class words), and the few whose every WordNet gloss
// fails a player (each with its reason). A word here takes this meaning in every list.
export const HAND_MEANINGS = new Map([
  ['no', 'not any; the word for refusing or denying'],
  ['to', 'toward; also marks the verb that follows (to go)'],
  ['there', 'in or at that place'],
  ['their', 'belonging to them'],
  ['for', 'meant to be given to; in favour of; because of'],
  ['hi', 'a greeting, like hello'],
  ['by', 'beside; through the work of (a book by her)'],
  ['our', 'belonging to us'],
  ['ours', 'the one or ones belonging to us'],
  ['bye', 'goodbye'],
  ['where', 'in or to which place'],
  ['oh', 'a cry of surprise, pain or understanding'],
  ['through', 'in at one side and out at the other'],
  ['whether', 'if (used to give a choice: whether or not)'],
  ['which', 'what one of a known set'],
  ['would', 'past of will; used for what might happen'],
  ['be', 'to exist; to have a quality (be happy)'],
  ['some', 'an amount or number that is not stated'],
  ['we', 'the speaker and others'],
  ['none', 'not one; not any'],
  ['hey', 'a call to get attention'],
  ['so', 'very; in this way; and therefore'],
  ['not', 'the word that turns a statement into its denial'],
  ['or', 'joins choices (tea or coffee)'],
  ['him', 'that man or boy (as object: I saw him)'],
  ['might', 'past of may; used for what is possible'],
  ['least', 'smallest in amount or degree'],
  ['per', 'for each (ten miles per hour)'],
  ['while', 'during the time that'],
  ['you', 'the person or people spoken to'],
  ['your', 'belonging to you'],
  ['one', 'the number 1; a single thing'],
  ['past', 'gone by; beyond in place or time'],
  ['much', 'a great amount'],
  ['many', 'a large number of'],
  ['few', 'not many'],
  ['most', 'the greatest amount or number'],
  ['less', 'a smaller amount'],
  ['more', 'a greater amount or number'],
  ['other', 'not this one; a different one'],
  ['same', 'not different; identical'],
  ['up', 'to or at a higher place'],
  ['down', 'to or at a lower place'],
  ['on', 'switched on; working'],
  ['off', 'switched off; not working'],
  ['inside', 'the inner part or side'],
  ['outside', 'the outer part or side'],
  ['above', 'higher than; over'],
  ['below', 'lower than; under'],
  // WordNet's only gloss is a remark in brackets on how deer differ from cattle.
  ['deer', 'a hoofed grazing animal; the males have antlers'],
  // WordNet: "make uniform" (the example is dough) and "manipulate someone's body" (massage).
  ['knead', 'work dough by pressing and folding it with the hands'],
  ['kneading', 'working dough by pressing and folding it with the hands'],
  // WordNet: a bridge partner who raises the bid, or a farmer.
  ['raiser', 'someone who raises something, as money or animals'],
]);

// Homophones whose first WordNet sense is not the one a player thinks of first: the word's part
// of speech and sense number in WordNet 3.0 whose gloss gives its meaning instead, with the reason.
// An entry holds for the word's inflected forms too (chutes takes chute's).
export const SENSE_CHOICES = new Map([
  ['whine', { pos: 'v', sense: 4, reason: 'to complain; the first sense is of bullets' }],
  ['censor', { pos: 'n', sense: 2, reason: 'the official who suppresses; the first sense only censures' }],
  ['reek', { pos: 'v', sense: 2, reason: 'to smell badly; the others are minor' }],
  ['aisle', { pos: 'n', sense: 2, reason: 'the passage between seats or shelves; the first sense is in caves and woods' }],
  [
    'peaked',
    { form: 'peak', pos: 'v', sense: 1, reason: 'reached its highest point; peaked as "somewhat ill" is said PEE-kid' },
  ],
  ['brakes', { form: 'brake', pos: 'n', sense: 1, reason: 'the brake of a vehicle; the own entry is cut mid-phrase' }],
  ['pains', { form: 'pain', pos: 'n', sense: 1, reason: 'pain itself; the own entry is "take pains"' }],
  ['chute', { pos: 'n', sense: 2, reason: 'a sloping channel or slide, not the parachute' }],
  [
    'right',
    { pos: 'a', sense: 2, reason: 'correct, against write and rite; not what is due to a person' },
  ],
  ['bear', { pos: 'n', sense: 1, reason: 'the animal; the first verb sense is the bare "have"' }],
  [
    'whale',
    { pos: 'n', sense: 2, reason: 'the sea animal; the first sense is "a very large person"' },
  ],
  [
    'mains',
    { form: 'main', pos: 'n', sense: 2, reason: 'the supply pipe or cable; the first sense is the sea' },
  ],
  [
    'stake',
    { pos: 'n', sense: 5, reason: 'the pointed post, against steak; not a legal share or a bet' },
  ],
  [
    'break',
    { pos: 'v', sense: 2, reason: 'come apart into pieces; the first sense is "terminate"' },
  ],
  [
    'suite',
    { pos: 'n', sense: 2, reason: 'the rooms in a hotel; the first sense is the musical suite' },
  ],
  [
    'fare',
    { pos: 'n', sense: 2, reason: 'the price of a ride; the first sense is "an agenda of things to do"' },
  ],
  [
    'board',
    { pos: 'n', sense: 2, reason: 'the length of sawn timber; the first sense is a committee' },
  ],
  [
    'breed',
    { pos: 'v', sense: 3, reason: 'bred as in raised animals; the first sense is "call forth"' },
  ],
  [
    'bore',
    { pos: 'n', sense: 1, reason: 'the dull person; the first verb sense defines bore by bored' },
  ],
  ['earn', { pos: 'v', sense: 2, reason: 'the first sense defines earn by itself' }],
  [
    'wit',
    { pos: 'n', sense: 2, reason: 'cleverness; the first gloss, a witty message, cannot be cut short' },
  ],
  [
    'wrapper',
    { pos: 'n', sense: 2, reason: 'the covering a thing comes in; the first sense is a dressing gown' },
  ],
  ['pedal', { pos: 'n', sense: 2, reason: 'the foot lever; the first sense is a bass note' }],
  [
    'dissent',
    { pos: 'n', sense: 2, reason: "a difference of opinion; the first sense is a judge's in law" },
  ],
  ['berth', { pos: 'n', sense: 3, reason: 'the bed on a ship or train; the first sense is a job' }],
  ['levee', { pos: 'n', sense: 3, reason: 'the river bank; the first sense is a royal reception' }],
  ['fir', { pos: 'n', sense: 2, reason: 'the tree; the first sense is its wood' }],
  [
    'yoke',
    { pos: 'n', sense: 7, reason: 'the gear that joins two draught animals; the first is a part of a garment' },
  ],
  [
    'shear',
    { pos: 'v', sense: 1, reason: 'cut, as wool; the first sense is the deformation in physics' },
  ],
  [
    'flue',
    { pos: 'n', sense: 3, reason: 'the smoke conduit; the first sense is a part of an anchor' },
  ],
  ['lute', { pos: 'n', sense: 2, reason: 'the instrument; the first sense is a sealing paste' }],
  ['pique', { pos: 'n', sense: 2, reason: 'a fit of anger; the first sense is a fabric' }],
  [
    'bald',
    { pos: 'a', sense: 2, reason: 'without hair; the first sense is "with no effort to conceal"' },
  ],
  ['ail', { pos: 'v', sense: 1, reason: 'be ill; the noun is garlic' }],
  ['straight', { pos: 'a', sense: 2, reason: 'without bends; the first sense is "successive"' }],
  ['nit', { pos: 'n', sense: 2, reason: "a louse's egg; the first sense is a unit of luminance" }],
  ['spade', { pos: 'n', sense: 2, reason: 'the shovel; the first sense is the playing card' }],
  ['lichen', { pos: 'n', sense: 2, reason: 'the plant; the first sense is a skin disease' }],
  [
    'dyed',
    { form: 'dye', pos: 'v', sense: 1, reason: 'the past of dye; the adjective says only "artificially produced"' },
  ],
  [
    'ways',
    { form: 'way', pos: 'n', sense: 1, reason: 'the plural of way; the own entry is a shipbuilding slipway' },
  ],
  ['arc', { pos: 'n', sense: 2, reason: 'a part of a circle; the first sense is the electric arc' }],
  ['hail', { pos: 'n', sense: 1, reason: 'the ice pellets; the first verb sense is "praise"' }],
  [
    'hale',
    { pos: 'a', sense: 1, reason: 'healthy; the verb ("cause to do through pressure") is rare' },
  ],
  ['veil', { pos: 'n', sense: 1, reason: 'the garment; the first verb sense is "to obscure"' }],
  ['holy', { pos: 'a', sense: 1, reason: 'of a divine power; the noun is "a sacred place"' }],
  ['capital', { pos: 'n', sense: 3, reason: 'the seat of government, against capitol; not assets' }],
  ['teem', { pos: 'v', sense: 2, reason: 'move in large numbers; the first sense is "be teeming"' }],
  ['hanger', { pos: 'n', sense: 2, reason: 'what a coat hangs from; the first sense is a worker' }],
  ['yew', { pos: 'n', sense: 2, reason: 'the tree; the first sense is its wood, "wood of a yew"' }],
]);

// WordNet glosses that run just past the limit and lose their point however they are cut, said
// shorter by hand: "word part-of-speech sense-number" (the sense of that word in WordNet 3.0)
// to the meaning, with the reason.
export const SHORT_GLOSSES = new Map([
  [
    'friendly a 4',
    {
      text: 'characteristic of or befitting a friend',
      reason: 'WordNet links friendly-hostile only for forces; the panel gives the sense a player means (sense 1)',
    },
  ],
  [
    'hostile a 2',
    {
      text: 'characterized by enmity or ill will',
      reason: 'WordNet links friendly-hostile only for forces; the panel gives the sense a player means (sense 1)',
    },
  ],
  [
    'humor n 1',
    {
      text: 'a message whose ingenuity has the power to evoke laughter',
      reason: '"a message whose ingenuity or verbal skill or incongruity has the power ..." is 84; cut, it has no verb',
    },
  ],
  [
    'wit n 1',
    {
      text: 'a message whose ingenuity has the power to evoke laughter',
      reason: 'the sense humor shares',
    },
  ],
  [
    'state n 1',
    {
      text: 'one of the administrative districts of a nation',
      reason: '"the territory occupied by one of the constituent administrative districts ..." is 83',
    },
  ],
  [
    'province n 1',
    {
      text: 'one of the administrative districts of a nation',
      reason: 'the sense state shares',
    },
  ],
  [
    'try n 1',
    {
      text: 'earnest activity intended to do or accomplish something',
      reason: '"earnest and conscientious activity intended to do or accomplish something" is 73',
    },
  ],
  [
    'attempt n 1',
    {
      text: 'earnest activity intended to do or accomplish something',
      reason: 'the sense try shares',
    },
  ],
  [
    'upwind r 2',
    {
      text: 'in the direction opposite to the way the wind is blowing',
      reason: '"in the direction opposite to the direction the wind is blowing" is 61',
    },
  ],
  [
    'key n 1',
    {
      text: 'metal device shaped to turn the mechanism of a lock',
      reason: '"metal device shaped in such a way that when it is inserted into the appropriate lock ..."',
    },
  ],
  [
    'levee n 3',
    {
      text: 'an embankment built to keep a river from overflowing',
      reason: '"an embankment that is built in order to prevent a river from overflowing" is 73',
    },
  ],
  [
    'designer n 1',
    {
      text: 'a person who specializes in designing interiors',
      reason: '"... designing architectural interiors and their furnishings"; cut, "who specializes"',
    },
  ],
  [
    'decorator n 1',
    {
      text: 'a person who specializes in designing interiors',
      reason: 'the sense designer shares',
    },
  ],
  [
    'hardware n 3',
    {
      text: 'the components making up a computer system',
      reason: '"the mechanical, magnetic, electronic, and electrical components ..." cuts in its list',
    },
  ],
  [
    'offstage a 1',
    {
      text: 'in the area of a stage not visible to the audience',
      reason: '"situated or taking place in the area ..." cut loses the "not visible"',
    },
  ],
  [
    'analog a 1',
    {
      text: 'of a device having an output proportional to the input',
      reason: '"of a circuit or device having an output that is proportional to the input" is 72',
    },
  ],
  [
    'dominant a 2',
    {
      text: 'producing the same phenotype whatever its allele',
      reason: '"... whether its allele is identical or dissimilar" cuts after "identical"',
    },
  ],
  [
    'recessive a 2',
    {
      text: 'producing its phenotype only when its allele is identical',
      reason: '"producing its characteristic phenotype only when its allele is identical" is 73',
    },
  ],
  [
    'dead a 1',
    {
      text: 'no longer having life',
      reason: '"no longer having or seeming to have or expecting to have life" is 61 characters',
    },
  ],
  [
    'loss n 6',
    {
      text: 'the amount by which costs exceed revenue',
      reason: '"... the cost of a business exceeds its revenue" is 62; cut, it stops at "the cost"',
    },
  ],
  [
    'gain n 4',
    {
      text: 'the amount by which revenue exceeds costs',
      reason: '"... the revenue of a business exceeds its cost" is 62; cut, it stops at "the revenue"',
    },
  ],
]);
