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
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { commonOptions, launchChromiumBrowser, PHONE, serve } from "./launcher.mjs";

const opts = commonOptions({ only: { type: "string" } });

// --- the launcher's static server, whose folder a scenario may swap for a second build (these
// scenarios need several tabs and fresh contexts, so they drive chromium themselves) ---
const server = await serve(opts.web);
const origin = server.origin;

const browser = await launchChromiumBrowser();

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
// `expected`: console errors the scenario brings about on purpose (a failed save it caused).
async function tab(context, name = "tab", { expected = [] } = {}) {
  const page = await context.newPage();
  page.on("console", (m) => {
    if (m.type() === "error" && !expected.some((e) => e.test(m.text())))
      problems.push(`${name}: console error: ${m.text()}`);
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
    // A new screen or ad takes no press for its first moment; a player's press comes after it.
    settled: () => t.until("the new screen to take presses",
                           (s) => !s.inputBlocked || !s.inputBlocked.includes("appeared")),
    async tap(object) {
      await t.settled();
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
      await t.settled();
      await t.touch("touchStart", await t.centre(`btn_${cells[0][0]}_${cells[0][1]}`));
      for (let i = 1; i < cells.length; ++i) await t.slide(cells[i - 1], cells[i]);
      await t.touch("touchEnd");
    },
    // The interstitial that follows a level-complete panel, closed; presses reach the game again
    // 0.3 s after it.
    async closeInterstitial() {
      await t.until("the interstitial", (s) => s.showing && s.showing.kind === "interstitial");
      await t.tap("ad close");
      await t.until("the interstitial to close", (s) => s.showing === null);
      await page.waitForTimeout(400);
    },
    // The text of the page's notice or prompt with this id, or "" while it is hidden.
    shownText: (id) => page.evaluate((i) => {
      const box = document.getElementById(i);
      return box && !box.hidden ? box.innerText.replace(/\s+/g, " ").trim() : "";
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
    await t.settled();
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

// Two tabs: the second waits for the first and takes over only when asked, after the first has
// saved and stopped; neither ever writes over the other's progress. With the browser's Web Locks,
// and with only a BroadcastChannel between the tabs.
const noLocks = () => {
  Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined, configurable: true });
};
for (const [how, init] of [["Web Locks", null], ["BroadcastChannel", noLocks]]) {
  scenarios[`two tabs, ${how}`] = async () => {
    const context = await phone({ init });
    const a = await tab(context, "tab A");
    step = `two tabs (${how}): A plays`;
    let s = await toPuzzle(a);
    await a.drag(s.answerPath);
    await a.until("A's level-complete panel", (s) => s.panels.canvasSuccess);
    check((await a.saved()).TOTAL_COIN === 5, "A saved level 1 and 5 coins");

    step = `two tabs (${how}): B opens`;
    const b = await tab(context, "tab B");
    await b.page.goto(`${origin}/?test=1&seed=${opts.seed}`);
    await b.page.waitForFunction(() => document.getElementById("tabs") &&
                                       !document.getElementById("tabs").hidden);
    const waiting = await b.shownText("tabs");
    check(/open in another tab/.test(waiting), `B says: ${waiting}`);
    check(await b.page.evaluate(() => window.lexitrail === undefined),
          "and B has not started the game (nor read the save)");
    if (how === "Web Locks") await b.shot("web-tab-waiting.png");

    // A plays on meanwhile: its next solve is saved.
    await a.closeInterstitial();
    await a.tap("btnNext");
    s = await a.until("A's level 2", (s) => s.caption === "ANTONYMS-LEVEL 2/344" &&
                                            !s.panels.canvasSuccess);
    await a.drag(s.answerPath);
    await a.until("A's second level-complete panel", (s) => s.panels.canvasSuccess);
    check((await a.saved()).TOTAL_COIN === 10, "A saved its second level: 10 coins");

    step = `two tabs (${how}): B plays here`;
    await b.page.click("#tabs button");
    await b.started();
    const stopped = await a.shownText("tabs");
    check(/another tab/.test(stopped) && /stopped/.test(stopped), `A says: ${stopped}`);
    if (how === "Web Locks") await a.shot("web-tab-stopped.png");
    s = await b.state();
    check(s.prefs.TOTAL_COIN === 10 && s.prefs.CURRENT_LEVEL_0 === 2,
          "B read A's last save: 10 coins, antonyms level 3 next");
    await b.tap("btnPlay");
    await b.until("B's home screen", (s) => s.scene === "HomeScene");
    await b.tap("btnSyno");
    s = await b.until("B's synonyms", (s) => s.scene === "GameScene");
    if (s.panels.canvasRequests) await b.tap("canvasRequests/panel/btnOK");
    s = await b.until("B's definition to close", (s) => !s.panels.canvasRequests);
    await b.drag(s.answerPath);
    await b.until("B's level-complete panel", (s) => s.panels.canvasSuccess);
    const saved = await b.saved();
    check(saved.TOTAL_COIN === 15 && saved.CURRENT_LEVEL_0 === 2 && saved.CURRENT_LEVEL_2 === 1,
          "B saved its synonyms level over A's progress, which it had read");

    step = `two tabs (${how}): A stays stopped`;
    // A's stop covers its game; even its page hiding, which saves what is held, writes nothing.
    await a.page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
    const after = await b.saved();
    check(JSON.stringify(after) === JSON.stringify(saved), "A wrote nothing after it stopped");
    await a.page.reload();
    await a.page.waitForFunction(() => document.getElementById("tabs") &&
                                       !document.getElementById("tabs").hidden);
    check(/open in another tab/.test(await a.shownText("tabs")),
          "A reloaded waits for B in turn");
    await context.close();
  };
}

// Back as on a phone: the open dialog, then puzzle -> home -> title, then out of the game.
scenarios["back"] = async () => {
  const context = await phone();
  const t = await tab(context);
  step = "back";
  await t.page.goto("about:blank");
  await t.page.goto(`${origin}/?test=1&seed=${opts.seed}`);
  await t.started();
  await t.tap("btnPlay");
  await t.until("the home screen", (s) => s.scene === "HomeScene");
  await t.tap("btnAnto");
  await t.until("the definition", (s) => s.panels.canvasRequests);
  const back = () => t.page.evaluate(() => history.back());
  const cases = [
    ["closes the definition", (s) => s.scene === "GameScene" && !s.panels.canvasRequests],
    ["goes home from the puzzle", (s) => s.scene === "HomeScene"],
    ["goes to the title from home", (s) => s.scene === "TitleScene"],
  ];
  for (const [what, done] of cases) {
    await back();
    await t.until(`Back ${what}`, done);
    check(t.page.url().startsWith(origin), `Back ${what}, and the page stays`);
  }
  // The settings panel over the puzzle: Back closes it first.
  await t.tap("btnPlay");
  await t.until("the home screen", (s) => s.scene === "HomeScene");
  await t.tap("btnAnto");
  await t.until("the definition again", (s) => s.panels.canvasRequests);
  await t.tap("canvasRequests/panel/btnOK");
  await t.until("the definition to close", (s) => !s.panels.canvasRequests);
  await t.tap("btnSettings");
  await t.until("the settings", (s) => s.panels.canvasSettings);
  await back();
  await t.until("the settings to close", (s) => !s.panels.canvasSettings && s.scene === "GameScene");
  check(true, "Back closes the settings panel and stays on the puzzle");
  for (const scene of ["HomeScene", "TitleScene"]) {
    await back();
    await t.until(scene, (s) => s.scene === scene);
  }
  await Promise.all([t.page.waitForURL("about:blank"), back()]);
  check(true, "Back on the title screen leaves the game for the page before it");
  await context.close();
};

// Storage blocked: one notice with its true reason, at the bottom, gone with a tap anywhere;
// the game plays on, and a solve brings no second notice. A full storage is said by the game's own notice.
scenarios["storage notices"] = async () => {
  const blocked = () => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The operation is insecure.", "SecurityError"); },
    });
  };
  const failedSaves = { expected: [/^Saving progress failed; it will be retried$/] };
  let context = await phone({ init: blocked });
  let t = await tab(context, "tab", failedSaves);
  step = "storage blocked";
  await t.open(`&seed=${opts.seed}`);
  let text = await t.shownText("notice");
  check(/blocks this site's storage/.test(text) && !/insecure|Error/.test(text),
        `one notice, in plain words: ${text}`);
  const box = await t.page.locator("#notice").boundingBox();
  check(box.y > 844 / 2, `it sits in the lower half of the screen (top at ${box.y})`);
  await t.shot("web-notice-blocked.png");
  await t.tap("btnPlay");
  let s = await t.until("the home screen", (s) => s.scene === "HomeScene");
  check(await t.shownText("notice") === "", "a tap anywhere closed it, and the tap played on");
  await t.tap("btnAnto");
  s = await t.until("the puzzle", (s) => s.scene === "GameScene");
  if (s.panels.canvasRequests) await t.tap("canvasRequests/panel/btnOK");
  s = await t.until("the definition to close", (s) => !s.panels.canvasRequests);
  await t.drag(s.answerPath);
  s = await t.until("the level-complete panel", (s) => s.panels.canvasSuccess);
  check(s.prefs.TOTAL_COIN === 5, "the game goes on in memory: 5 coins");
  check(await t.shownText("notice") === "" && s.notice === null,
        "the solve brings no second notice, on the page or in the game");
  await context.close();

  step = "storage full";
  const full = () => {
    const real = Storage.prototype.setItem;
    let fill = false;
    window.fillStorage = (on) => { fill = on; };
    Storage.prototype.setItem = function (key, value) {
      if (fill) throw new DOMException("Setting the value of '" + key + "' exceeded the quota.",
                                       "QuotaExceededError");
      return real.call(this, key, value);
    };
  };
  context = await phone({ init: full });
  t = await tab(context, "tab", failedSaves);
  s = await toPuzzle(t);
  await t.page.evaluate(() => window.fillStorage(true));
  await t.drag(s.answerPath);
  s = await t.until("the unsaved notice", (s) => s.notice !== null);
  check(/STORAGE FOR THIS SITE IS FULL/.test(s.notice) && !/quota/i.test(s.notice),
        `the game says: ${s.notice}`);
  check(await t.shownText("notice") === "", "and the page adds no notice of its own");
  await t.closeInterstitial();
  await t.shot("web-notice-full.png");
  await t.page.evaluate(() => window.fillStorage(false));
  // The page hiding (a switched app, a locked phone) saves what waits, now there is room.
  await t.page.evaluate(() => {
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const kept = await t.saved();
  check(kept.TOTAL_COIN === 5 && kept.CURRENT_LEVEL_0 === 1,
        "once there is room, the page hiding saves the level the full storage held back");
  await context.close();
};

// A second build served: it installs in the background, and the game offers to restart into it
// on the home screen (not during a puzzle); a build that waits is taken on the next start.
scenarios["update"] = async () => {
  const first = server.root;
  const second = fs.mkdtempSync(path.join(os.tmpdir(), "lexitrail-second-build-"));
  fs.cpSync(first, second, { recursive: true });
  const index = path.join(second, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace(
    "<head>", '<head>\n<meta name="lexitrail-test-build" content="second">'));
  // A build with another page is a service worker with another cache name, as the build makes.
  const worker = path.join(second, "sw.js");
  const named = fs.readFileSync(worker, "utf8");
  const cache = `"lexitrail-${crypto.createHash("sha256").update(fs.readFileSync(index))
                                    .digest("hex").slice(0, 16)}"`;
  if (!/"lexitrail-[0-9a-f]+"/.test(named)) throw new Error(`${worker} names no cache`);
  fs.writeFileSync(worker, named.replace(/"lexitrail-[0-9a-f]+"/, cache));
  const build = (t) => t.page.evaluate(() => {
    const m = document.querySelector('meta[name="lexitrail-test-build"]');
    return m ? m.content : "first";
  });
  const lookForUpdate = (t) => t.page.evaluate(
    () => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  try {
    for (const when of ["on the home screen", "on the next start"]) {
      step = `update ${when}`;
      server.root = first;
      const context = await phone();
      const t = await tab(context);
      let s = await toPuzzle(t);
      await t.page.evaluate(() => navigator.serviceWorker.ready);
      await t.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await t.drag(s.answerPath);
      await t.until("the level-complete panel", (s) => s.panels.canvasSuccess);
      await t.closeInterstitial();
      server.root = second;
      await lookForUpdate(t);
      await t.page.waitForFunction(() => navigator.serviceWorker.getRegistration().then(
        (r) => r.waiting !== null));
      await t.page.waitForTimeout(1500);
      check(await t.shownText("update") === "", "no offer during the puzzle");
      if (when === "on the home screen") {
        await t.tap("btnHome");
        await t.until("the home screen", (s) => s.scene === "HomeScene");
        await t.page.waitForFunction(() => document.getElementById("update") &&
                                           !document.getElementById("update").hidden);
        const text = await t.shownText("update");
        check(/new version/.test(text), `on the home screen the page offers: ${text}`);
        await t.shot("web-update.png");
        await Promise.all([t.page.waitForEvent("load"), t.page.click("#update button")]);
      } else {
        await t.page.close();
        const again = await tab(context, "the next start");
        await again.page.goto(`${origin}/?test=1`);
        await again.page.waitForFunction(() => document.querySelector(
          'meta[name="lexitrail-test-build"]'), null, { timeout: 15000 });
        Object.assign(t, again);
      }
      await t.started();
      check(await build(t) === "second", "the second build runs");
      s = await t.state();
      check(s.prefs.TOTAL_COIN === 5 && s.prefs.CURRENT_LEVEL_0 === 1, "with the progress kept");
      await context.close();
    }
  } finally {
    server.root = first;
    fs.rmSync(second, { recursive: true, force: true });
  }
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
