// The daily puzzle in the browser: the date's caption, type, level, word and board are the
// headless driver's for the same date, the solve pays once and shows the result, and SHARE
// falls back from the share sheet to the clipboard and then to a box holding the text.
//
//   node daily_test.mjs --web build/web --cli build/bin/lexitrail-cli --shots DIR [--engine E]
import { execFileSync } from "node:child_process";

import { commonOptions, serve, launch, sleep, GameDriver } from "./launcher.mjs";

const opts = commonOptions();
if (!opts.cli) throw new Error("--cli is required");
const DATE = "2026-12-30";

// The driver's view of the date's daily, on the game's own word lists.
function driverDaily() {
  const out = execFileSync(opts.cli, ["--seed", "1", "--date", DATE, "-"],
                           { input: "tap btnPlay\ntap btnDaily\ndump\n", encoding: "utf8" });
  const line = out.split("\n").find((l) => l.startsWith("state {"));
  if (!line) throw new Error(`the driver printed no state:\n${out}`);
  return JSON.parse(line.slice("state ".length));
}

const expected = driverDaily();
const server = await serve(opts.web);
const page = await launch(opts.engine);
const game = new GameDriver(page, server, opts.shots);
let failed = false;
try {
  game.step = "the date's board";
  // A different seed from the driver's: the daily's board comes from the date alone.
  await game.open(`&seed=99&date=${DATE}`);
  await game.tap("btnPlay");
  await game.until("the home screen", (s) => s.scene === "HomeScene");
  let s = await game.state();
  game.check(s.daily.day === expected.daily.day && s.daily.date === DATE,
             `the home screen's daily is #${s.daily.day} of ${s.daily.date}`);
  await game.shot("web-daily-home.png");
  await game.tap("btnDaily");
  s = await game.until("the daily's puzzle", (st) => st.scene === "GameScene" && st.board);
  game.check(s.caption === `DAILY #${expected.daily.day}`, `the caption reads ${s.caption}`);
  game.check(s.daily.playing.type === expected.daily.playing.type &&
                 s.daily.playing.level === expected.daily.playing.level,
             `type ${s.daily.playing.type} and level ${s.daily.playing.level} as in the driver`);
  game.check(s.source === expected.source, `the word ${s.source} as in the driver`);
  game.check(JSON.stringify(s.board) === JSON.stringify(expected.board) &&
                 JSON.stringify(s.answerPath) === JSON.stringify(expected.answerPath),
             `the board ${s.board.join(" ")} as in the driver`);

  game.step = "the solve";
  const coins = s.prefs.TOTAL_COIN || 0;
  await game.drag(s.answerPath);
  s = await game.until("the level-complete panel", (st) => st.panels && st.panels.canvasSuccess);
  game.check(s.success.title === `DAILY #${expected.daily.day}`, `the panel's title ${s.success.title}`);
  game.check((s.prefs.TOTAL_COIN || 0) === coins + 5, "the solve paid 5 coins");
  game.check(s.daily.playing.result.state === "solved", "the date is saved as solved");
  const saved = await game.saved();
  game.check(JSON.stringify(saved).includes(`DAILY_${expected.daily.day}_STATE`),
             "the result is in the page's storage");

  game.step = "share";
  // The browser's own ways out, one after another: no share sheet and a clipboard that refuses
  // leaves the box with the text in it, selected.
  await page.evaluate(() => {
    Object.defineProperty(navigator, "share", { value: undefined, configurable: true });
    Object.defineProperty(navigator, "clipboard", {
      value: { writeText: () => Promise.reject(new Error("denied")) }, configurable: true });
  });
  // The interstitial follows the panel, as after any level; its close button takes a touch.
  await game.until("the interstitial", (st) => st.showing && st.showing.kind === "interstitial");
  await game.tap("ad close");
  await game.until("the interstitial to close", (st) => st.showing === null);
  await sleep(400);  // presses reach the game again 0.3 s after an ad closes
  s = await game.state();
  await game.tap("btnShare");
  const boxText = await game.waitInPage("the share box",
      () => { const b = document.getElementById("share-box");
              return b && !b.hidden && b.querySelector("textarea").value; });
  game.check(boxText === s.daily.playing.share, `the box holds "${boxText}"`);
  const answer = s.answerPath.map(([r, c]) => s.board[r][c]).join("");
  game.check(!boxText.toUpperCase().includes(answer), "no word of the answer in it");
  await game.shot("web-daily-share.png");
} catch (e) {
  failed = true;
  console.error(e.stack || String(e));
} finally {
  await page.close();
  server.close();
}
process.exit(failed ? 1 : 0);
