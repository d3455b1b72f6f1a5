// The web build as a screen reader and a keyboard see it, in Debian's chromium at a phone size:
// a level played with no pointer at all through the page's document for screen readers, the
// live region's words after each step, the accessibility tree (the DevTools protocol's
// Accessibility.getFullAXTree) on every screen, and axe-core on every screen.
//
//   node a11y_test.mjs --web build/web --shots DIR [--part keyboard|taps|drag|motion|tree|axe]
//
// Prints "axe SCREEN: N violations" for each screen it checks.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { serve, launch, sleep, GameDriver } from "./launcher.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opts } = parseArgs({
  options: { web: { type: "string" }, shots: { type: "string" },
             part: { type: "string", default: "all" }, seed: { type: "string", default: "7" } },
});
for (const name of ["web", "shots"])
  if (!opts[name]) throw new Error(`--${name} is required`);
const PARTS = ["keyboard", "taps", "drag", "motion", "tree", "axe"];
const parts = opts.part === "all" ? PARTS : [opts.part];
for (const p of parts)
  if (!PARTS.includes(p)) throw new Error(`--part ${p}: expected ${PARTS.join(", ")} or all`);

const server = await serve(opts.web);
const browser = await launch("chromium");
const game = new GameDriver(browser, server, opts.shots);
const { problems } = browser;
const page = browser.raw;  // keys, routes and the DevTools protocol are chromium's own here
const cdp = await page.context().newCDPSession(page);
await page.route("**/blank", (route) => route.fulfill({
  contentType: "text/html",
  body: '<!doctype html><html lang="en"><link rel="icon" href="data:,"><title>blank</title></html>',
}));

const check = (ok, text) => game.check(ok, text);
const state = () => game.state();
const until = (what, test, timeout) => game.until(what, test, timeout);
// Opens the game with the live region's every text recorded in window.saidLog.
async function open(query, progress) {
  // The save is set from a page of the same origin that runs no game, so none writes over it.
  await page.goto(`${server.origin}/blank`);
  await page.evaluate((p) => {
    localStorage.clear();
    if (p) localStorage.setItem("lexitrail.progress", JSON.stringify(p));
  }, progress || null);
  await game.open(`&seed=${opts.seed}${query}`);
  await page.evaluate(() => {
    window.saidLog = [];
    const said = document.getElementById("said");
    new MutationObserver(() => window.saidLog.push(said.textContent))
      .observe(said, { childList: true, characterData: true, subtree: true });
  });
}
// What the live region said since the last call. The page follows the game's own frames (a
// tap on the canvas, an ad) within a tenth of a second: this waits for the first words.
async function said(timeout = 1000) {
  const end = Date.now() + timeout;
  while (Date.now() < end && !(await page.evaluate(() => window.saidLog.length))) await sleep(20);
  await sleep(20);
  return page.evaluate(() => window.saidLog.splice(0).join(" | "));
}
// Forgets what was said so far.
const forget = () => page.evaluate(() => window.saidLog.splice(0));
// The focused element: its role or tag and its accessible words.
function focused() {
  return page.evaluate(() => {
    const el = document.activeElement;
    return { tag: el.tagName.toLowerCase(), role: el.getAttribute("role"),
             name: el.getAttribute("aria-label") || el.textContent.trim(),
             inDialog: !!el.closest("[role=dialog]") };
  });
}
// Waits out the moment a new screen or a new ad takes no presses (an ad that stays up takes
// only its close).
const ready = () => until("presses to reach the game",
                          (s) => !s.inputBlocked || / is on screen$/.test(s.inputBlocked));
async function press(key) {
  await ready();
  await page.keyboard.press(key);
}
async function tapOn(name) {
  await ready();
  await game.tap(name);
}
// Tabs until the focus is on something `test` accepts (at most 12 presses).
async function tabTo(what, test) {
  for (let i = 0; i < 12; ++i) {
    await press("Tab");
    const f = await focused();
    if (test(f)) return f;
  }
  throw new Error(`${game.step}: Tab never reached ${what}`);
}
const shot = (name) => game.shot(name);

// --- the accessibility tree ---
async function tree() {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role ? n.role.value : "", name: n.name ? n.name.value : "",
  }));
}
async function expectInTree(list) {
  const nodes = await tree();
  for (const [role, name] of list) {
    const match = typeof name === "string" ? (n) => n.name === name : (n) => name.test(n.name);
    check(nodes.some((n) => n.role === role && match(n)), `the tree has ${role} "${name}"`);
  }
  return nodes;
}

// --- axe-core ---
const axeFile = path.join(here, "node_modules/axe-core/axe.min.js");
if (parts.includes("axe") && !fs.existsSync(axeFile)) {
  console.error("axe-core is not installed: run tests/web/install (scripts/install-deps does)");
  process.exit(1);
}
const axeSource = parts.includes("axe") ? fs.readFileSync(axeFile, "utf8") : "";
const axeCounts = {};
async function axe(screen) {
  const found = await page.evaluate(async (source) => {
    if (!window.axe) (0, eval)(source);
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id} (${v.nodes.length}): ${v.help} — ${
      v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  }, axeSource);
  axeCounts[screen] = found.length;
  console.log(`axe ${screen}: ${found.length} violations`);
  check(found.length === 0, `axe finds nothing on the ${screen} screen${
    found.length ? ":\n  " + found.join("\n  ") : ""}`);
}

// Up, down, left, right steps for the board's cursor from one cell to another.
function arrowsBetween(from, to) {
  const keys = [];
  for (let r = from[0]; r < to[0]; ++r) keys.push("ArrowDown");
  for (let r = from[0]; r > to[0]; --r) keys.push("ArrowUp");
  for (let c = from[1]; c < to[1]; ++c) keys.push("ArrowRight");
  for (let c = from[1]; c > to[1]; --c) keys.push("ArrowLeft");
  return keys;
}

let failed = false;
try {
  if (parts.includes("keyboard")) {
    game.step = "keyboard: title";
    await open("");
    let f = await tabTo("the PLAY button", (f) => f.tag === "button");
    check(f.name === "PLAY", "the first Tab reaches PLAY");
    await press("Enter");
    await until("the home screen", (s) => s.scene === "HomeScene");
    f = await focused();
    check(f.tag === "h1" && f.name === "CHOOSE A GAME", "the focus is on the home screen's heading");

    game.step = "keyboard: home";
    // The arrows move the game's own focus, and the document's follows it.
    await press("ArrowDown");
    f = await focused();
    check(f.tag === "button" && f.name.startsWith("ANTONYMS"), `an arrow focuses ${f.name}`);
    await press("ArrowDown");
    f = await focused();
    check(f.name.startsWith("HOMOPHONES"), "the next arrow HOMOPHONES");
    await press("ArrowUp");
    await press("Enter");
    let s = await until("the definition", (s) => s.scene === "GameScene" && s.panels.canvasRequests);
    check(s.caption.startsWith("ANTONYMS"), `Enter started ${s.caption}`);
    f = await focused();
    check(f.inDialog && f.name === "OK", "the focus moved into the definition's dialog, on OK");
    await press("Enter");
    s = await until("the dialog to close", (s) => !s.panels.canvasRequests);

    game.step = "keyboard: the board";
    f = await tabTo("the board", (f) => f.role === "gridcell");
    s = await state();
    check(s.keyCursor !== null, `Tab to the board shows the game's cursor at ${s.keyCursor}`);
    await forget();
    // A word that is not the answer: two touching cells off its path, then one that touches
    // neither, which is said and not picked.
    const onPath = (p) => s.answerPath.some((q) => q[0] === p[0] && q[1] === p[1]);
    const pairs = [];
    for (let r = 0; r < 5; ++r)
      for (let c = 0; c < 4; ++c) if (!onPath([r, c]) && !onPath([r, c + 1])) pairs.push([r, c]);
    const [wr, wc] = pairs[0];
    const far = [wr >= 2 ? 0 : 4, wc >= 2 ? 0 : 4];
    for (const k of arrowsBetween(s.keyCursor, [wr, wc])) await press(k);
    await press("Enter");
    await press("ArrowRight");
    await press("Enter");
    const wrongWord = s.board[wr][wc] + s.board[wr][wc + 1];
    check((await said()).includes(`${wrongWord} so far.`), `picked ${wrongWord}`);
    for (const k of arrowsBetween([wr, wc + 1], far)) await press(k);
    await press("Enter");
    let words = await said();
    check(words === `${s.board[far[0]][far[1]]} does not touch ${s.board[wr][wc + 1]}.`,
          `a cell that does not touch: "${words}"`);
    check((await state()).selection.length === 2, "and it is not picked");
    await ready();
    await page.evaluate(() => [...document.querySelectorAll("#access button")]
                               .find((b) => b.textContent.startsWith("TRY")).click());
    words = await said();
    check(words.includes(`${wrongWord} is wrong.`), `TRY says "${words}"`);
    s = await until("the wrong word to clear", (s) => s.selection.length === 0 && !s.feedback);
    check(s.caption === "ANTONYMS-LEVEL 1/344", "and the level stays");
    const path = s.answerPath;
    const letters = path.map(([r, c]) => s.board[r][c]);
    for (let i = 0; i < path.length; ++i) {
      for (const k of arrowsBetween((await state()).keyCursor, path[i])) await press(k);
      f = await focused();
      check(f.role === "gridcell" && f.name.startsWith(letters[i]),
            `the focus follows the cursor to ${f.name}`);
      await press("Enter");
      const sofar = letters.slice(0, i + 1).join("");
      const words = await said();
      check(words.includes(`${letters[i]}. ${sofar} so far.`), `the live region says "${words}"`);
      f = await focused();
      check(f.name === `${letters[i]}, picked, ${i + 1} of ${i + 1}`, `the cell reads "${f.name}"`);
    }
    await shot("a11y-keyboard-picked.png");
    // Backspace drops the last letter; Enter on it again picks it back.
    await press("Backspace");
    words = await said();
    check(words.includes(`${letters.slice(0, -1).join("")} so far.`), `Backspace: "${words}"`);
    await press("Enter");
    await said();
    // Enter on the last picked letter tries the word.
    await press("Enter");
    words = await said();
    check(words.includes(`${letters.join("")} is right!`), `Enter tries the word: "${words}"`);

    game.step = "keyboard: level complete";
    s = await until("the level-complete panel", (s) => s.panels.canvasSuccess);
    f = await focused();
    // The interstitial may already be over it.
    check(f.inDialog && ["NEXT", "CLOSE THE AD"].includes(f.name),
          `the focus moved into the panel, on ${f.name}`);
    // Up, and for the half second a new ad takes no press.
    s = await until("the interstitial", (s) => s.showing && s.showing.kind === "interstitial" &&
                    !(s.inputBlocked || "").includes("appeared"));
    words = await said();
    check(words.includes("LEVEL COMPLETE") && words.includes(s.success.content),
          `the panel is said: "${words}"`);
    for (const meaning of s.success.meanings)
      check(words.includes(meaning.replace(/\n+/g, " ")), `with the meaning "${meaning}"`);
    check(words.includes("5 coins gained, 5 coins in all."), "and the coins it paid");
    check(words.includes("An ad is showing") && words.includes("Escape"),
          "and the ad, with how to close it");
    f = await focused();
    check(f.inDialog && f.name === "CLOSE THE AD", "the focus is on the ad's close button");
    await press("Enter");
    s = await until("the ad to close", (s) => s.showing === null);
    words = await said();
    check(words.includes("The ad is closed."), `"${words}"`);
    // Presses reach the game again a moment after an ad; the panel's buttons come back then.
    await until("the panel's buttons", (s) => s.buttons.includes("btnNext"));
    await page.waitForTimeout(50);
    f = await focused();
    check(f.inDialog && f.name === "NEXT", `the focus is back in the panel, on ${f.name}`);
    await press("Enter");
    s = await until("level 2", (s) => s.caption === "ANTONYMS-LEVEL 2/344");
    await page.waitForTimeout(50);
    f = await focused();
    check(f.tag === "h1" && f.name === s.caption, `NEXT by Enter opens level 2, its heading focused`);

    game.step = "keyboard: a video for coins";
    // 5 coins buy no hint: HINT offers a video instead; its end and its coins are said.
    f = await tabTo("HINT", (f) => f.tag === "button" && f.name === "HINT");
    await press("Enter");
    s = await until("the video offer", (s) => s.panels.canvasRequests);
    f = await focused();
    check(f.inDialog && f.name === "OK", `the offer "${s.request.title}" has the focus on OK`);
    await forget();
    await page.waitForTimeout(1200);  // both networks load within a second of the puzzle's start
    await press("Enter");
    s = await until("the video", (s) => s.showing && s.showing.kind === "rewarded");
    s = await until("the video's reward", (s) => s.prefs.TOTAL_COIN === 205 && !s.showing, 15000);
    words = await said();
    check(words.includes("A video ad is showing; its coins come when it ends.") &&
          words.includes("The video has ended.") &&
          words.includes("200 coins gained, 205 coins in all."), `"${words}"`);
  }

  if (parts.includes("taps")) {
    game.step = "taps: the setting";
    await open("");
    await tapOn("btnPlay");
    await until("the home screen", (s) => s.scene === "HomeScene");
    await tapOn("btnAnto");
    await until("the definition", (s) => s.panels && s.panels.canvasRequests);
    await tapOn("canvasRequests/panel/btnOK");
    await until("the dialog to close", (s) => !s.panels.canvasRequests);
    await tapOn("btnSettings");
    await until("the settings", (s) => s.panels.canvasSettings);
    await tapOn("btnTapToPick");
    let s = await until("picking by tapping", (s) => s.prefs.TAP_TO_PICK === 1);
    const label = await page.evaluate(() => [...document.querySelectorAll("#access button")]
                                              .map((b) => b.textContent).find((t) => /TAPPING/.test(t)));
    check(label === "PICK BY TAPPING: ON", `the document's switch reads ${label}`);
    await tapOn("canvasSettings/panel/btnClose");
    s = await until("the settings to close", (s) => !s.panels.canvasSettings);
    await page.waitForTimeout(100);
    await said();

    game.step = "taps: the board";
    const path = s.answerPath;
    const letters = path.map(([r, c]) => s.board[r][c]);
    const tapCell = ([r, c]) => game.tap(`btn_${r}_${c}`);
    // Each tap picks; a tap on an earlier letter cuts back to it; a tap on the last drops it.
    const steps = [
      ...path.map((cell, i) => [cell, `${letters[i]}. ${letters.slice(0, i + 1).join("")} so far.`]),
      [path[0], `${letters[0]} so far.`],
      ...path.slice(1).map((cell, i) => [cell, `${letters.slice(0, i + 2).join("")} so far.`]),
      [path[path.length - 1], `${letters.slice(0, -1).join("")} so far.`],
      [path[path.length - 1], `${letters.join("")} so far.`],
    ];
    for (const [cell, expected] of steps) {
      await tapCell(cell);
      await page.waitForTimeout(60);
      const words = await said();
      check(words.includes(expected), `a tap on ${s.board[cell[0]][cell[1]]}: "${words}"`);
    }
    s = await state();
    check(s.selection.length === path.length && s.buttons.includes("btnTry"),
          "the whole word waits for TRY");
    await shot("a11y-taps-picked.png");
    await tapOn("btnTry");
    s = await until("the level-complete panel", (s) => s.panels.canvasSuccess);
    s = await until("the interstitial", (s) => s.showing);
    let words = await said();
    check(words.includes(`${letters.join("")} is right!`) && words.includes("LEVEL COMPLETE") &&
          words.includes("5 coins gained") && words.includes("An ad is showing"), `"${words}"`);
    await tapOn("ad close");
    await until("the panel's buttons", (s) => !s.showing && s.buttons.includes("btnNext"));
    words = await said();
    check(words.includes("The ad is closed."), `"${words}"`);
    await tapOn("btnNext");
    await until("level 2", (s) => s.caption === "ANTONYMS-LEVEL 2/344");
    check(true, "taps alone played the level");
  }

  if (parts.includes("drag")) {
    game.step = "drag: the board";
    await open("");
    await tapOn("btnPlay");
    await until("the home screen", (s) => s.scene === "HomeScene");
    await tapOn("btnAnto");
    await until("the definition", (s) => s.panels && s.panels.canvasRequests);
    await tapOn("canvasRequests/panel/btnOK");
    const s = await until("the dialog to close", (s) => !s.panels.canvasRequests);
    await ready();
    await page.waitForTimeout(100);
    await said(200);
    // A finger held down on the board: each letter it picks is said and shown on its cell while
    // the finger stays down; the word is judged when it lifts.
    const path = s.answerPath;
    const letters = path.map(([r, c]) => s.board[r][c]);
    const cellLabel = ([r, c]) => page.evaluate(([r, c]) => document.querySelector(
      `#access [role=gridcell][data-row="${r}"][data-col="${c}"]`).getAttribute("aria-label"), [r, c]);
    const centres = [];
    for (const [r, c] of path) centres.push(await game.centre(`btn_${r}_${c}`));
    await browser.pointer("down", centres[0]);
    let words = await said();
    check(words.includes(`${letters[0]}. ${letters[0]} so far.`), `the press: "${words}"`);
    for (let i = 1; i < path.length; ++i) {
      const a = centres[i - 1], b = centres[i];
      for (let k = 1; k <= 6; ++k)
        await browser.pointer("move", { x: a.x + (b.x - a.x) * k / 6, y: a.y + (b.y - a.y) * k / 6 });
      const sofar = letters.slice(0, i + 1).join("");
      words = await said();
      check(words.includes(`${letters[i]}. ${sofar} so far.`), `held on ${letters[i]}: "${words}"`);
      const label = await cellLabel(path[i]);
      check(label === `${letters[i]}, picked, ${i + 1} of ${i + 1}`, `its cell reads "${label}"`);
    }
    // Back onto the letter before drops the last one, the finger still down.
    await browser.pointer("move", centres[path.length - 2]);
    words = await said();
    check(words.includes(`${letters.slice(0, -1).join("")} so far.`), `dragged back: "${words}"`);
    await browser.pointer("move", centres[path.length - 1]);
    await said();
    await browser.pointer("up");
    words = await said();
    check(words.includes(`${letters.join("")} is right!`), `the lift: "${words}"`);
  }

  if (parts.includes("motion")) {
    game.step = "motion";
    // The browser's reduced-motion wish turns the game's own switch on; without it, the
    // player's choice stands.
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await open("");
    check(!(await state()).prefs.REDUCE_MOTION, "no wish, no switch");
    await page.emulateMedia({ reducedMotion: "reduce" });
    let s = await until("the switch", (s) => s.prefs.REDUCE_MOTION === 1);
    check(true, "a wish while the game runs turns the switch on");
    await open("", { REDUCE_MOTION: 0 });
    s = await until("the switch", (s) => s.prefs.REDUCE_MOTION === 1);
    check(true, "and so does a page opened with the wish");
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());
    await until("the home screen", (s) => s.scene === "HomeScene");
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());
    await until("the definition", (s) => s.panels && s.panels.canvasRequests);
    await press("Escape");
    await until("the dialog to close", (s) => !s.panels.canvasRequests);
    await ready();
    await page.evaluate(() => [...document.querySelectorAll("#access button")]
                               .find((b) => b.textContent === "SETTINGS").click());
    await until("the settings", (s) => s.panels.canvasSettings);
    const label = await page.evaluate(() => [...document.querySelectorAll("#access button")]
                                              .map((b) => b.textContent).find((t) => /MOTION/.test(t)));
    check(label === "REDUCE MOTION: ON", `the settings' switch reads ${label}`);
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await until("the switch off", (s) => s.prefs.REDUCE_MOTION === 0);
    check(true, "the wish taken back turns it off");
  }

  if (parts.includes("tree")) {
    game.step = "tree: title";
    await open("");
    let nodes = await expectInTree([["main", ""], ["heading", "LEXITRAIL"], ["button", "PLAY"],
                                    ["status", ""]]);
    check(!nodes.some((n) => n.role === "image"), "the canvas is no image in the tree");
    // Pinch-zoom is the page's, except over the game, which takes its own touches.
    const touch = await page.evaluate(() => ({
      viewport: document.querySelector("meta[name=viewport]").content,
      page: getComputedStyle(document.body).touchAction,
      canvas: getComputedStyle(document.getElementById("game")).touchAction,
      lang: document.documentElement.lang,
    }));
    check(!/user-scalable\s*=\s*no|maximum-scale/.test(touch.viewport) && touch.page === "auto" &&
          touch.canvas === "none" && touch.lang === "en",
          `viewport "${touch.viewport}", touch-action ${touch.page} on the page, ` +
          `${touch.canvas} on the canvas, lang ${touch.lang}`);
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());

    game.step = "tree: home";
    await until("the home screen", (s) => s.scene === "HomeScene");
    await expectInTree([["heading", "CHOOSE A GAME"], ["button", /^ANTONYMS, OPPOSITE MEANINGS/],
                        ["button", /^HOMOPHONES/], ["button", /^SYNONYMS/], ["StaticText", "0 coins"]]);

    game.step = "tree: definition";
    // 300 coins to buy a hint with.
    await open("", { TOTAL_COIN: 300, GAME_TYPE: 0 });
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());
    await until("the home screen", (s) => s.scene === "HomeScene");
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());
    let s = await until("the definition", (s) => s.panels && s.panels.canvasRequests);
    await expectInTree([["dialog", s.request.title], ["button", "OK"], ["button", "CLOSE"]]);
    nodes = await tree();
    check(!nodes.some((n) => n.role === "grid"), "the board is out of reach under the dialog");
    await press("Escape");
    s = await until("the dialog to close", (s) => !s.panels.canvasRequests);

    game.step = "tree: puzzle";
    nodes = await expectInTree([["heading", s.caption], ["heading", s.sliding], ["grid", "Letters"],
                                ["StaticText", "300 coins"], ["button", "SETTINGS"],
                                ["button", "HINT"]]);
    const cells = nodes.filter((n) => n.role === "gridcell");
    check(cells.length === 25, `the grid has ${cells.length} cells`);
    check(cells.map((n) => n.name[0]).join("") === s.board.join(""),
          "named by their letters, row by row");
    // A hint marks a cell; the tree says so.
    await ready();
    await page.evaluate(() => [...document.querySelectorAll("#access button")]
                               .find((b) => b.textContent === "HINT").click());
    s = await until("the hint offer", (s) => s.panels.canvasRequests);
    await expectInTree([["dialog", s.request.title]]);
    await press("Enter");
    s = await until("the hinted cell", (s) => s.hinted.length === 1);
    const [hr, hc] = s.hinted[0];
    await expectInTree([["gridcell", `${s.board[hr][hc]}, marked by a hint`]]);

    game.step = "tree: settings";
    await ready();
    await page.evaluate(() => [...document.querySelectorAll("#access button")]
                               .find((b) => b.textContent === "SETTINGS").click());
    s = await until("the settings", (s) => s.panels.canvasSettings);
    await expectInTree([["dialog", "SETTINGS"], ["button", "MORE COINS"], ["button", "HOW TO PLAY"],
                        ["button", /^SOUND/], ["button", "CLOSE"], ["StaticText", "200 coins"]]);
    await press("Escape");
    await until("the settings to close", (s) => !s.panels.canvasSettings);

    game.step = "tree: level complete";
    // A click on a cell (a screen reader's double tap) picks it through the game's cursor.
    await ready();
    for (const [r, c] of s.answerPath)
      await page.evaluate(([r, c]) => document.querySelector(
        `#access [role=gridcell][data-row="${r}"][data-col="${c}"]`).click(), [r, c]);
    const word = s.answerPath.map(([r, c]) => s.board[r][c]).join("");
    await ready();
    await page.evaluate(() => [...document.querySelectorAll("#access button")]
                               .find((b) => b.textContent.startsWith("TRY")).click());
    s = await until("the level-complete panel", (s) => s.panels.canvasSuccess);
    check(true, `clicks on the cells and TRY solved ${word}`);
    // The interstitial comes over the panel; the panel is said once it has gone.
    s = await until("the interstitial",
                    (s) => s.showing && !(s.inputBlocked || "").includes("appeared"));
    await expectInTree([["dialog", "AD"], ["button", "CLOSE THE AD"]]);
    await press("Escape");
    await until("the panel's buttons", (s) => !s.showing && s.buttons.includes("btnNext"));
    await page.waitForTimeout(50);
    await expectInTree([["dialog", "LEVEL COMPLETE"], ["button", "NEXT"], ["button", "HOME"],
                        ["button", "RATE"]]);
  }

  if (parts.includes("axe")) {
    game.step = "axe";
    await open("");
    await axe("title");
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());
    await until("the home screen", (s) => s.scene === "HomeScene");
    await axe("home");
    await ready();
    await page.evaluate(() => document.querySelector("#access button").click());
    let s = await until("the definition", (s) => s.panels && s.panels.canvasRequests);
    await axe("dialog");
    await press("Escape");
    s = await until("the dialog to close", (s) => !s.panels.canvasRequests);
    await axe("puzzle");
    await ready();
    await page.evaluate(() => [...document.querySelectorAll("#access button")]
                               .find((b) => b.textContent === "SETTINGS").click());
    await until("the settings", (s) => s.panels.canvasSettings);
    await axe("settings");
    await press("Escape");
    await until("the settings to close", (s) => !s.panels.canvasSettings);
    await ready();
    for (const [r, c] of s.answerPath)
      await page.evaluate(([r, c]) => document.querySelector(
        `#access [role=gridcell][data-row="${r}"][data-col="${c}"]`).click(), [r, c]);
    await press("Enter");
    await until("the interstitial", (s) => s.panels.canvasSuccess && s.showing);
    await axe("ad");
    await press("Escape");
    await until("the panel's buttons", (s) => !s.showing && s.buttons.includes("btnNext"));
    await page.waitForTimeout(50);
    await axe("level-complete");
  }

  game.step = "console";
  check(problems.length === 0, `no console errors or uncaught exceptions${
    problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
} catch (e) {
  failed = true;
  console.error(e.message);
  if (problems.length) console.error(problems.join("\n"));
  try {
    await shot("a11y-failure.png");
  } catch (_) { /* the page is gone */ }
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
