// The web game as a phone app: a drag called off by a turned phone or the browser, one tab at a
// time, the Back button, the storage notices and a new build taken in. Played in Debian's
// chromium through playwright-core, at 390 x 844 x 3 with real touch; each scenario in a fresh
// browser context (its own storage).
//
//   node webapp_test.mjs --web build/web --shots DIR [--only NAME]
//
// Chromium only: the scenarios open several tabs and contexts, turn the phone and call a touch
// off through the DevTools protocol.
//
// Chromium comes from LEXITRAIL_CHROMIUM, else `chromium` on PATH. Fails on any console error or
// uncaught exception in a page.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { commonOptions, findProgram, PHONE } from "./launcher.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const sourceDir = path.resolve(here, "../..");
const opts = commonOptions({ only: { type: "string" } });

let chromium;
try {
  ({ chromium } = await import(path.join(here, "node_modules/playwright-core/index.mjs")));
} catch (e) {
  console.error("playwright-core is not installed: run tests/web/install (scripts/install-deps does)");
  process.exit(1);
}

// --- a static server on 127.0.0.1 for one built folder, which a scenario may swap for another
// (the launcher's serves one folder, and its page is one tab of one context: these scenarios
// need several tabs, fresh contexts and a second build) ---
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".svg": "image/svg+xml", ".png": "image/png", ".wav": "audio/wav", ".ttf": "font/ttf",
  ".woff2": "font/woff2", ".webmanifest": "application/manifest+json",
  ".data": "application/octet-stream", ".txt": "text/plain", ".json": "application/json",
};
let root = path.resolve(opts.web);
const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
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
  executablePath: findProgram(["chromium"], "LEXITRAIL_CHROMIUM"),
  chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
  args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});

let step = "";
function log(text) {
  console.log(`[${step}] ${text}`);
}
function check(ok, text) {
  if (!ok) throw new Error(`${step}: ${text}`);
  log(`ok: ${text}`);
}

const problems = [];
async function phone({ init } = {}) {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
    hasTouch: true, isMobile: true,
  });
  if (init) await context.addInitScript(init);
  return context;
}

// One tab of the game and what a test does with it.
async function tab(context, name = "tab") {
  const page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`${name}: console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`${name}: uncaught: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const t = {
    page,
    state: () => page.evaluate(() => window.lexitrail.state()),
    async until(what, test, timeout = 10000) {
      const end = Date.now() + timeout;
      for (;;) {
        const s = await t.state();
        if (test(s)) return s;
        if (Date.now() > end) throw new Error(`${step}: ${name}: timed out waiting for ${what}`);
        await page.waitForTimeout(50);
      }
    },
    async centre(object) {
      const at = await page.evaluate((n) => window.lexitrail.centre(n), object);
      if (!at) throw new Error(`${step}: ${name}: nothing on screen is named ${object}`);
      return at;
    },
    async tap(object) {
      // A new screen takes no press for its first 0.3 s; a player's tap comes after that.
      await t.until("the new screen to take presses",
                    (s) => !s.inputBlocked || !s.inputBlocked.includes("appeared"));
      const at = await t.centre(object);
      await page.touchscreen.tap(at.x, at.y);
    },
    async open(query = "") {
      await page.goto(`${origin}/?test=1${query}`);
      await t.started();
    },
    started: () => page.waitForFunction(
      () => window.lexitrail && window.lexitrail.framesPainted() > 0, null, { timeout: 15000 }),
    touch: (type, at) => cdp.send("Input.dispatchTouchEvent",
                                  { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] }),
    // A finger from the centre of one cell to the next, in small steps.
    async slide(from, to) {
      const a = await t.centre(`btn_${from[0]}_${from[1]}`);
      const b = await t.centre(`btn_${to[0]}_${to[1]}`);
      for (let k = 1; k <= 6; ++k)
        await t.touch("touchMove", { x: a.x + (b.x - a.x) * k / 6, y: a.y + (b.y - a.y) * k / 6 });
    },
    async drag(cells) {
      await t.touch("touchStart", await t.centre(`btn_${cells[0][0]}_${cells[0][1]}`));
      for (let i = 1; i < cells.length; ++i) await t.slide(cells[i - 1], cells[i]);
      await t.touch("touchEnd");
    },
    // The text of the page's notice or prompt with this id, or "" while it is hidden.
    shownText: (id) => page.evaluate((i) => {
      const box = document.getElementById(i);
      return box && !box.hidden ? box.textContent.replace(/\s+/g, " ").trim() : "";
    }, id),
    saved: () => page.evaluate(() => JSON.parse(localStorage.getItem("lexitrail.progress") || "{}")),
    shot(file) {
      fs.mkdirSync(opts.shots, { recursive: true });
      return page.screenshot({ path: path.join(opts.shots, file), scale: "css" });
    },
  };
  return t;
}

// From the title to level `level` of antonyms, its definition closed when it opens.
async function toPuzzle(t, { seed = opts.seed } = {}) {
  await t.open(`&seed=${seed}`);
  await t.tap("btnPlay");
  await t.until("the home screen", (s) => s.scene === "HomeScene");
  await t.tap("btnAnto");
  const s = await t.until("the puzzle", (s) => s.scene === "GameScene");
  if (s.panels.canvasRequests) {
    await t.tap("canvasRequests/panel/btnOK");
    return t.until("the definition to close", (s) => !s.panels.canvasRequests);
  }
  return s;
}

// --- scenarios ---

const scenarios = {};

// A drag the layout changes under ends unjudged, and the next drag plays on the new layout.
scenarios["called-off drag"] = async () => {
  const context = await phone();
  const t = await tab(context);
  let s = await toPuzzle(t);
  const path0 = s.answerPath;
  const coins = s.prefs.TOTAL_COIN || 0;
  // What calls the drag off, and whether the finger is still on the screen after it.
  const cases = [
    ["the phone turns", true, async () => {
      await t.page.setViewportSize({ width: 844, height: 390 });
      await t.page.evaluate(() => window.dispatchEvent(new Event("orientationchange")));
    }],
    ["the browser takes the touch", false, () => t.touch("touchCancel")],
    // Some phones say they turned before the page has its new size.
    ["the turn is announced first", true, () =>
      t.page.evaluate(() => window.dispatchEvent(new Event("orientationchange")))],
    ["the page is resized", true, () => t.page.setViewportSize({ width: 390, height: 844 })],
  ];
  for (const [what, fingerStays, callOff] of cases) {
    step = `called-off drag: ${what}`;
    await t.touch("touchStart", await t.centre(`btn_${path0[0][0]}_${path0[0][1]}`));
    await t.slide(path0[0], path0[1]);
    s = await t.state();
    check(s.selection.length === 2, "two cells picked mid-drag");
    await callOff();
    s = await t.until("the picks to drop", (s) => s.selection.length === 0);
    // The same finger goes on over the rest of the answer and lifts: nothing of it is played.
    if (fingerStays) {
      for (let i = 2; i < path0.length; ++i) await t.slide(path0[i - 1], path0[i]);
      await t.touch("touchEnd");
    }
    s = await t.state();
    check(s.selection.length === 0 && s.feedback === null && !s.panels.canvasSuccess,
          `the drag is dropped unjudged (feedback ${s.feedback})`);
  }
  step = "called-off drag: the next drag";
  const before = await t.centre("btn_0_0");
  await t.page.setViewportSize({ width: 844, height: 390 });
  await t.page.waitForFunction((x) => window.lexitrail.centre("btn_0_0").x !== x, before.x);
  await t.drag(path0);
  s = await t.until("the level-complete panel", (s) => s.panels.canvasSuccess);
  check(s.prefs.TOTAL_COIN === coins + 5, "the answer dragged on the turned screen solves the level");
  await context.close();
};

let failed = false;
try {
  for (const [name, run] of Object.entries(scenarios)) {
    if (opts.only && opts.only !== name) continue;
    step = name;
    await run();
  }
  step = "console";
  check(problems.length === 0, `no console errors or uncaught exceptions${
    problems.length ? ":\n  " + problems.join("\n  ") : ""}`);
} catch (e) {
  failed = true;
  console.error(e.stack || e.message);
  if (problems.length) console.error(problems.join("\n"));
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
