// The web build played in Debian's chromium as a phone user would: a 390 x 844 touch screen at
// three pixels per CSS pixel. Taps and drags are real touch events; the test hook
// (window.lexitrail, only with ?test=1) says where things are and what the game holds.
//
//   node browser_test.mjs --web build/web --cli build/bin/lexitrail-cli --shots DIR
//
// Chromium comes from LEXITRAIL_CHROMIUM, else `chromium` on PATH. Fails on any console error or
// uncaught exception in the page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: opts } = parseArgs({
  options: { web: { type: "string" }, cli: { type: "string" }, shots: { type: "string" },
             seed: { type: "string", default: "7" } },
});
for (const name of ["web", "cli", "shots"])
  if (!opts[name]) throw new Error(`--${name} is required`);

let chromium;
try {
  ({ chromium } = await import(path.join(here, "node_modules/playwright-core/index.mjs")));
} catch (e) {
  console.error("playwright-core is not installed: run tests/web/install (scripts/install-deps does)");
  process.exit(1);
}

function findChromium() {
  if (process.env.LEXITRAIL_CHROMIUM) return process.env.LEXITRAIL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("chromium was not found on PATH (install it, or set LEXITRAIL_CHROMIUM)");
}

// --- a static server for the built folder, on 127.0.0.1 ---
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".svg": "image/svg+xml", ".png": "image/png", ".wav": "audio/wav", ".ttf": "font/ttf",
  ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
  ".txt": "text/plain",
};
const root = path.resolve(opts.web);
const served = [];
const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  served.push(name);
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, data) => {
    if (err) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-cache" });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: findChromium(),
  chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
  args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
const problems = [];
page.on("console", (m) => {
  if (m.type() === "error") problems.push(`console error: ${m.text()}`);
});
page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));

let step = "";
function log(text) {
  console.log(`[${step}] ${text}`);
}
function check(ok, text) {
  if (!ok) throw new Error(`${step}: ${text}`);
  log(`ok: ${text}`);
}

const state = () => page.evaluate(() => window.lexitrail.state());
async function until(what, test, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await state();
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`${step}: timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}
async function centre(name) {
  const at = await page.evaluate((n) => window.lexitrail.centre(n), name);
  if (!at) throw new Error(`${step}: nothing on screen is named ${name}`);
  return at;
}
async function tap(name) {
  const at = await centre(name);
  await page.touchscreen.tap(at.x, at.y);
}
async function open(query) {
  await page.goto(`${origin}/?test=1${query}`);
  await page.waitForFunction(() => window.lexitrail && window.lexitrail.framesPainted() > 0,
                             null, { timeout: 15000 });
}
function saved() {
  return page.evaluate(() => JSON.parse(localStorage.getItem("lexitrail.progress") || "{}"));
}

// A real touch (start, moves through each cell's centre, end) along cells [row, col].
const cdp = await context.newCDPSession(page);
async function touch(type, at) {
  await cdp.send("Input.dispatchTouchEvent",
                 { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
}
async function drag(cells, { beforeEnd } = {}) {
  const points = [];
  for (const [r, c] of cells) points.push(await centre(`btn_${r}_${c}`));
  await touch("touchStart", points[0]);
  for (let i = 1; i < points.length; ++i) {
    const a = points[i - 1], b = points[i];
    for (let k = 1; k <= 6; ++k)
      await touch("touchMove", { x: a.x + (b.x - a.x) * k / 6, y: a.y + (b.y - a.y) * k / 6 });
  }
  if (beforeEnd) await beforeEnd();
  await touch("touchEnd");
}
// Headless chromium never hides a page by itself: tell the page it is hidden, as a switched tab
// or a locked phone would.
function setHidden(hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible",
                                                         configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}
function shot(name) {
  fs.mkdirSync(opts.shots, { recursive: true });
  // CSS pixels: the picture a 390 x 844 phone screen shows, at a size the README can carry.
  return page.screenshot({ path: path.join(opts.shots, name), scale: "css" });
}

let failed = false;
try {
  step = "1 title, home, antonyms";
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

  step = "4 same board as lexitrail-cli";
  const dump = execFileSync(opts.cli, ["--seed", opts.seed, "-"],
                            { input: "tap btnPlay\ntap btnAnto\ndump\n" }).toString();
  const cliState = JSON.parse(dump.split("\n").find((l) => l.startsWith("state ")).slice(6));
  check(JSON.stringify(s.board) === JSON.stringify(cliState.board),
        `board ${s.board.join(" ")} is the driver's for seed ${opts.seed}`);
  check(JSON.stringify(s.answerPath) === JSON.stringify(cliState.answerPath),
        "and so is the answer path");

  step = "2 drag the answer";
  await drag(s.answerPath, {
    beforeEnd: async () => {
      const mid = await state();
      check(mid.selection.length === s.answerPath.length, "the whole path is picked mid-drag");
      await shot("web-puzzle.png");
    },
  });
  s = await until("the level-complete panel", (s) => s.panels.canvasSuccess);
  let store = await saved();
  check(store.CURRENT_LEVEL_0 === 1 && store.TOTAL_COIN === 5,
        `localStorage holds CURRENT_LEVEL_0 = ${store.CURRENT_LEVEL_0}, TOTAL_COIN = ${store.TOTAL_COIN}`);
  // The interstitial follows the panel; its close button takes a touch.
  await until("the interstitial", (s) => s.showing && s.showing.kind === "interstitial");
  await tap("ad close");
  await until("the interstitial to close", (s) => s.showing === null);

  step = "3 reload, then offline";
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await open("");
  await tap("btnPlay");
  await until("the home screen", (s) => s.scene === "HomeScene");
  await tap("btnAnto");
  s = await until("level 2", (s) => s.scene === "GameScene");
  check(s.caption === "ANTONYMS-LEVEL 2/344", `after a reload the caption reads ${s.caption}`);
  await context.setOffline(true);
  const before = served.length;
  await open("");
  check(served.length === before, "the offline reload reached no server");
  await tap("btnPlay");
  await until("the home screen", (s) => s.scene === "HomeScene");
  await tap("btnAnto");
  s = await until("level 2 offline", (s) => s.scene === "GameScene");
  check(s.caption === "ANTONYMS-LEVEL 2/344", "offline, the game starts at level 2");

  step = "5 wrong drag, video, hint";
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
  await page.waitForTimeout(1200);
  await tap("btnOK");
  s = await until("the video", (s) => s.showing && s.showing.kind === "rewarded");
  // A hidden page stops the game's clock: two seconds hidden do not move it, whatever time the
  // visible stretches around them took.
  const shownAt = s.time, wallAt = Date.now();
  await setHidden(true);
  await page.waitForTimeout(2000);
  await setHidden(false);
  await page.touchscreen.tap(20, 400);  // a touch beside the close button runs a frame
  s = await state();
  const visible = (Date.now() - wallAt) / 1000 - 2.0;
  check(s.time - shownAt < visible + 0.25 && s.showing && s.showing.kind === "rewarded",
        `2 s hidden: the game clock moved ${(s.time - shownAt).toFixed(2)} s in ` +
        `${visible.toFixed(2)} s shown`);
  s = await until("the video's reward", (s) => s.prefs.TOTAL_COIN === 205, 15000);
  check(!s.panels.canvasRequests, "the video paid 200 coins and the dialog closed");
  await page.waitForTimeout(400);  // presses reach the game again 0.3 s after an ad closes
  await tap("btnHint");
  s = await until("the hint offer", (s) => s.panels.canvasRequests);
  await tap("btnOK");
  s = await until("the hinted cell", (s) => s.hinted.length === 1);
  check(s.prefs.TOTAL_COIN === 105, "a hint cost 100 coins");
  check(path2.some(([r, c]) => r === s.hinted[0][0] && c === s.hinted[0][1]),
        "the hinted cell is on the answer path");
  store = await saved();
  check(store.TOTAL_COIN === 105, "and localStorage holds 105 coins");
  await context.setOffline(false);

  step = "a damaged save";
  await page.evaluate(() => localStorage.setItem("lexitrail.progress", "{not json"));
  await open("");
  const notice = await page.evaluate(() => document.getElementById("notice").hidden ? ""
                                           : document.querySelector("#notice p").textContent);
  check(notice.includes("could not be read"), `the page says: ${notice}`);
  const aside = await page.evaluate(() => localStorage.getItem("lexitrail.progress.unreadable"));
  check(aside === "{not json", "the damaged value is kept aside");

  step = "the test hook";
  await page.goto(`${origin}/?seed=${opts.seed}`);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame === "1");
  check(await page.evaluate(() => window.lexitrail === undefined),
        "without ?test=1 there is no window.lexitrail");

  step = "6 console";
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
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
