// Level lists written as text for the rule tests: "rain-reign two-too" and back.
export const levels = (text) =>
  text.split(' ').map((l) => {
    const [given, answer] = l.split('-');
    return { given, answer };
  });
export const names = (list) => list.map((l) => `${l.given}-${l.answer}`).join(' ');
// Levels of made-up words that share nothing with any other level.
export const fillers = (n, from = 0) =>
  Array.from({ length: n }, (_, i) => `w${from + i}-x${from + i}`).join(' ');
