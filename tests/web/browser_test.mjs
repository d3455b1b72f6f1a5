// The web build played as a phone user would: a 390 x 844 screen at three pixels per CSS pixel.
// Taps and drags are real touch events where the engine has them; the test hook
// (window.lexitrail, only with ?test=1) says where things are and what the game holds.
//
//   node browser_test.mjs --web build/web --cli build/bin/lexitrail-cli --shots DIR
//        [--engine chromium] [--seed 7]
//
// The engine is found on PATH (launcher.mjs). Fails on any console error or uncaught exception
// in the page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { commonOptions, serve, launch, GameDriver, sleep } from "./launcher.mjs";

const opts = commonOptions();
if (!opts.cli) throw new Error("--cli is required");

const server = await serve(opts.web);
const page = await launch(opts.engine);
const game = new GameDriver(page, server, opts.shots);
console.log(`[${page.name}] input: ${page.input}`);
const { problems } = page;
const check = (ok, text) => game.check(ok, text);
const log = (text) => game.log(text);
const state = () => game.state();
const until = (what, test, timeout) => game.until(what, test, timeout);
const tap = (name) => game.tap(name);
const open = (query) => game.open(query);
const saved = () => game.saved();
const drag = (cells, how) => game.drag(cells, how);
const shot = (name) => game.shot(name);
const served = () => server.served.length;

let failed = false;
try {
  game.step = "1 title, home, antonyms";
  await open(`&seed=${opts.seed}`);
  await shot("web-title.png");
  check((await state()).scene === "TitleScene", "the title screen comes first");
  await tap("btnPlay");
  await until("the home screen", (s) => s.scene === "HomeScene");
  await tap("btnAnto");
  let s = await until("the definition", (s) => s.scene === "GameScene" && s.panels.canvasRequests);
  check(s.caption === "ANTONYMS-LEVEL 1/344", `the caption reads ${s.caption}`);
  await tap("canvasRequests/panel/btnOK");
  s = await until("the definition to close", (s) => !s.panels.canvasRequests);

  const keepBefore = await page.evaluate(() => window.lexitrail.storageKeep());
  check(keepBefore !== "asked",
        `nothing solved yet: the page has not asked to keep its storage (${keepBefore})`);
  game.step = "4 same board as lexitrail-cli";
  const dump = execFileSync(opts.cli, ["--seed", opts.seed, "-"],
                            { input: "tap btnPlay\ntap btnAnto\ndump\n" }).toString();
  const cliState = JSON.parse(dump.split("\n").find((l) => l.startsWith("state ")).slice(6));
  check(JSON.stringify(s.board) === JSON.stringify(cliState.board),
        `board ${s.board.join(" ")} is the driver's for seed ${opts.seed}`);
  check(JSON.stringify(s.answerPath) === JSON.stringify(cliState.answerPath),
        "and so is the answer path");

  game.step = "2 drag the answer";
  await drag(s.answerPath, {
    beforeEnd: async () => {
      const mid = await state();
      check(mid.selection.length === s.answerPath.length, "the whole path is picked mid-drag");
      await shot("web-puzzle.png");
    },
  });
  s = await until("the level-complete panel", (s) => s.panels.canvasSuccess);
  // The meanings come after the title, in meanings.json: the panel has the level's two.
  check(s.success.meanings.length === 2 && s.success.meanings.every((m) => m.length > 0),
        `the panel says what the two words mean (${JSON.stringify(s.success.meanings)})`);
  let store = await saved();
  // WebKitGTK's MiniBrowser has no Storage API (navigator.storage) to ask with.
  const keep = await page.evaluate(() => window.lexitrail.storageKeep());
  check(keep === "asked" || (keep === "cannot ask" && page.name === "webkit"),
        `the first solved level asks the browser to keep the site's storage (${keep})`);
  check(store.CURRENT_LEVEL_0 === 1 && store.TOTAL_COIN === 5,
        `localStorage holds CURRENT_LEVEL_0 = ${store.CURRENT_LEVEL_0}, TOTAL_COIN = ${store.TOTAL_COIN}`);
  // The interstitial follows the panel; its close button takes a touch.
  await until("the interstitial", (s) => s.showing && s.showing.kind === "interstitial");
  await tap("ad close");
  await until("the interstitial to close", (s) => s.showing === null);

  game.step = "3 reload, then offline";
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await open("");
  await tap("btnPlay");
  await until("the home screen", (s) => s.scene === "HomeScene");
  await tap("btnAnto");
  s = await until("level 2", (s) => s.scene === "GameScene");
  check(s.caption === "ANTONYMS-LEVEL 2/344", `after a reload the caption reads ${s.caption}`);
  await game.setOffline(true);
  const before = served();
  await open("");
  // Firefox and WebKit ask for the service worker's script again on a navigation, to see
  // whether there is a new one (Chromium's offline switch keeps even that from the server); it
  // is dropped like every other request, and only the page's own requests count here.
  const asked = server.served.slice(before).filter((name) => name !== "/sw.js");
  check(asked.length === 0, "the offline reload reached no server" +
        (asked.length ? `: ${asked.join(" ")}` : ""));
  await tap("btnPlay");
  await until("the home screen", (s) => s.scene === "HomeScene");
  await tap("btnAnto");
  s = await until("level 2 offline", (s) => s.scene === "GameScene");
  check(s.caption === "ANTONYMS-LEVEL 2/344", "offline, the game starts at level 2");

  game.step = "5 wrong drag, video, hint";
  const path2 = s.answerPath;
  const word = path2.map(([r, c]) => s.board[r][c]).join("");
  // Two touching cells that do not spell the answer.
  const wrong = word.length === 2 && s.board[0][0] + s.board[0][1] === word ? [[1, 0], [1, 1]]
                                                                             : [[0, 0], [0, 1]];
  await drag(wrong);
  s = await until("the selection to clear", (s) => s.selection.length === 0);
  check(!s.panels.canvasSuccess && s.caption === "ANTONYMS-LEVEL 2/344",
        "a wrong word clears and the level stays");
  check(s.prefs.TOTAL_COIN === 5, "with 5 coins");
  await tap("btnHint");
  s = await until("the video offer", (s) => s.panels.canvasRequests);
  log(`offer: ${s.request.title} / ${s.request.content}`);
  // Both networks load within a second of the puzzle's start.
  await sleep(1200);
  await tap("btnOK");
  s = await until("the video", (s) => s.showing && s.showing.kind === "rewarded");
  // A hidden page stops the game's clock: two seconds hidden do not move it, whatever time the
  // visible stretches around them took.
  const shownAt = s.time, wallAt = Date.now();
  await game.setHidden(true);
  await sleep(2000);
  await game.setHidden(false);
  await page.tap({ x: 20, y: 400 });  // a touch beside the close button runs a frame
  s = await state();
  const visible = (Date.now() - wallAt) / 1000 - 2.0;
  check(s.time - shownAt < visible + 0.25 && s.showing && s.showing.kind === "rewarded",
        `2 s hidden: the game clock moved ${(s.time - shownAt).toFixed(2)} s in ` +
        `${visible.toFixed(2)} s shown`);
  s = await until("the video's reward", (s) => s.prefs.TOTAL_COIN === 205, 15000);
  check(!s.panels.canvasRequests, "the video paid 200 coins and the dialog closed");
  await sleep(400);  // presses reach the game again 0.3 s after an ad closes
  await tap("btnHint");
  s = await until("the hint offer", (s) => s.panels.canvasRequests);
  await tap("btnOK");
  s = await until("the hinted cell", (s) => s.hinted.length === 1);
  check(s.prefs.TOTAL_COIN === 105, "a hint cost 100 coins");
  check(path2.some(([r, c]) => r === s.hinted[0][0] && c === s.hinted[0][1]),
        "the hinted cell is on the answer path");
  store = await saved();
  check(store.TOTAL_COIN === 105, "and localStorage holds 105 coins");
  await game.setOffline(false);

  game.step = "7 save code out and in";
  // EXPORT shows the page's box with the code; the driver reads the same code.
  const inPage = (selector) => page.evaluate((sel) => {
    const box = document.querySelector(sel).getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  }, selector);
  const pageBox = () => page.evaluate(() => !document.getElementById("save-transfer").hidden);
  await until("the board to take touches", (s) => s.touchAllowed && !s.panels.canvasRequests);
  await tap("btnSettings");
  await until("the settings", (s) => s.panels.canvasSettings);
  await tap("btnExport");
  await game.waitInPage("the save code's box",
                        () => !document.getElementById("save-transfer").hidden);
  const exported = await page.evaluate(() => document.querySelector("#save-transfer textarea").value);
  await shot("web-export.png");
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "lexitrail-web-"));
  const read = execFileSync(opts.cli, ["--store", path.join(scratch, "read.db"), "--import", exported])
                   .toString();
  check(/imported: ANTONYMS LEVEL 2 \/ \d+, HOMOPHONES LEVEL 1 \/ \d+, SYNONYMS LEVEL 1 \/ \d+, 105 COINS/
            .test(read),
        `the driver reads the page's code ${exported}: ${read.split("\n")[0]}`);
  await page.tap(await inPage("#save-transfer button.other"));  // Close
  check(!(await pageBox()), "Close takes the box away");

  // IMPORT: a code the driver wrote, first damaged (refused, nothing changes), then as it is.
  execFileSync(opts.cli, ["--store", path.join(scratch, "desk.db"), "-"],
               { input: "set CURRENT_LEVEL_2 4\nset TOTAL_COIN 77\n" });
  const deskCode = execFileSync(opts.cli, ["--store", path.join(scratch, "desk.db"), "--export"])
                       .toString().trim();
  fs.rmSync(scratch, { recursive: true, force: true });
  async function importCode(text) {
    await until("the board to take touches", (s) => s.touchAllowed && !s.panels.canvasSettings);
    await tap("btnSettings");
    await until("the settings", (s) => s.panels.canvasSettings);
    await tap("btnImport");
    await game.waitInPage("the import box", () => !document.getElementById("save-transfer").hidden);
    await page.evaluate((t) => { document.querySelector("#save-transfer textarea").value = t; }, text);
    await page.tap(await inPage("#save-transfer button.main"));  // Read code
    return game.waitInPage("the game's answer", () => window.lexitrail.centre("canvasTransfer/btnOK"));
  }
  const unchanged = JSON.stringify(await saved());
  const damaged = deskCode.slice(0, -3) + (deskCode.endsWith("0") ? "1" : "0") + deskCode.slice(-2);
  await importCode(damaged);
  await shot("web-import-refused.png");
  check(JSON.stringify(await saved()) === unchanged, "a damaged code changes nothing");
  await tap("canvasTransfer/btnOK");  // OK
  await importCode(deskCode.toLowerCase());
  await shot("web-import.png");
  await tap("canvasTransfer/btnOK");  // REPLACE
  await until("the home screen", (s) => s.scene === "HomeScene");
  store = await saved();
  check(store.CURRENT_LEVEL_2 === 4 && store.TOTAL_COIN === 77 && !store.CURRENT_LEVEL_0,
        `REPLACE takes the driver's progress: ${JSON.stringify(store)}`);

  game.step = "a damaged save";
  await page.evaluate(() => localStorage.setItem("lexitrail.progress", "{not json"));
  await open("");
  const notice = await page.evaluate(() => document.getElementById("notice").hidden ? ""
                                           : document.querySelector("#notice p").textContent);
  check(notice.includes("could not be read"), `the page says: ${notice}`);
  const aside = await page.evaluate(() => localStorage.getItem("lexitrail.progress.unreadable"));
  check(aside === "{not json", "the damaged value is kept aside");

  game.step = "the test hook";
  await game.loaded();
  const infosWithTest = page.infos ? page.infos.length : 0;
  await page.goto(`${server.origin}/?seed=${opts.seed}`);
  await game.waitInPage("the first frame",
                        () => document.documentElement.dataset.firstFrame === "1");
  check(await page.evaluate(() => window.lexitrail === undefined),
        "without ?test=1 there is no window.lexitrail");
  if (page.infos) {
    // The game's information lines (each level's answer among them) reach the console only
    // with ?test=1 or ?debug=1.
    await game.loaded();
    check(infosWithTest > 0 && page.infos.length === infosWithTest,
          `the console had ${infosWithTest} information lines with ?test=1 and ` +
          `${page.infos.length - infosWithTest} more without: ${page.infos.slice(infosWithTest, infosWithTest + 3)}`);
  }

  game.step = "6 console";
  check(problems.length === 0, `no console errors or uncaught exceptions${
    problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
} catch (e) {
  failed = true;
  console.error(e.message);
  if (problems.length) console.error(problems.join("\n"));
  try {
    await shot("web-failure.png");
  } catch (_) { /* the page is gone */ }
} finally {
  await page.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
