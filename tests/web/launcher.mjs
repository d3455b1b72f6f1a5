// What every browser test of the web build shares: a static server for the built folder, a
// browser engine started at a 390 x 844 phone size, and the game's own steps (tap an object by
// name, drag through cells, wait for a state) on top of one small page interface that each
// engine implements in its own way.
//
//   import { commonOptions, serve, launch, GameDriver } from "./launcher.mjs";
//   const server = await serve(opts.web);
//   const page = await launch(opts.engine, {});
//   const game = new GameDriver(page, server.origin, opts.shots);
//
// Engines (each found on PATH; scripts/install-deps installs them):
//   chromium  playwright-core over the DevTools protocol, a touch screen with real touch events
//   firefox   firefox-esr through puppeteer-core over WebDriver BiDi, touch pointer actions
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver under Xvfb, the mouse
// `page.input` says how each stands in for a finger.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const here = path.dirname(fileURLToPath(import.meta.url));

export const PHONE = { width: 390, height: 844, scale: 3 };

// The options every browser test takes; `extra` adds a test's own.
export function commonOptions(extra = {}) {
  const { values } = parseArgs({
    options: { web: { type: "string" }, cli: { type: "string" }, shots: { type: "string" },
               engine: { type: "string", default: "chromium" },
               seed: { type: "string", default: "7" }, ...extra },
  });
  for (const name of ["web", "shots"])
    if (!values[name]) throw new Error(`--${name} is required`);
  if (!ENGINES[values.engine])
    throw new Error(`--engine ${values.engine}: expected one of ${Object.keys(ENGINES).join(", ")}`);
  return values;
}

// The first executable of `names` found on PATH, or the one the environment variable names.
export function findProgram(names, envVar) {
  if (envVar && process.env[envVar]) return process.env[envVar];
  for (const dir of (process.env.PATH || "").split(path.delimiter))
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  throw new Error(`${names.join(" or ")} was not found on PATH (scripts/install-deps installs ` +
                  `it${envVar ? `; or set ${envVar}` : ""})`);
}

async function importPackage(name, entry) {
  try {
    return await import(path.join(here, "node_modules", name, entry));
  } catch (e) {
    console.error(`${name} is not installed: run tests/web/install (scripts/install-deps does)`);
    process.exit(1);
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- a static server for the built folder, on 127.0.0.1 ---
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".svg": "image/svg+xml", ".png": "image/png", ".wav": "audio/wav", ".ttf": "font/ttf",
  ".woff2": "font/woff2", ".webmanifest": "application/manifest+json",
  ".data": "application/octet-stream", ".txt": "text/plain", ".json": "application/json",
};

// Serves `dir` (or the folder `root` is later set to: a second build); `served` lists every path
// asked for, answered or not. While `offline` is set, every request is dropped unanswered, as a
// phone without a network would see it, in any engine. `host(name)`, when set, stands in for a
// host of another kind: it returns nothing to serve `name` as usual, { status } to answer with
// that status alone, or { type } to send the file as that type.
export async function serve(dir) {
  let root = path.resolve(dir);
  const state = { served: [], offline: false, hook: "", host: null };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    if (name.endsWith("/")) name += "index.html";
    state.served.push(name);
    if (state.offline) {
      req.socket.destroy();
      return;
    }
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const other = state.host ? state.host(name) || {} : {};
    if (other.status) {
      res.writeHead(other.status).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": other.type || types[path.extname(file)] ||
                                             "application/octet-stream",
                           "Cache-Control": "no-cache" });
      // An engine without a console channel has its hook put first into the page's head.
      if (state.hook && path.extname(file) === ".html")
        data = Buffer.from(data.toString("utf8").replace(/<head[^>]*>/i, (h) => h + state.hook));
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    get served() { return state.served; },
    set offline(value) { state.offline = value; },
    // A script put at the start of every page's head (see PROBLEM_HOOK).
    set hook(value) { state.hook = value; },
    set host(value) { state.host = value; },
    get offline() { return state.offline; },
    get root() { return root; },
    set root(dir) { root = path.resolve(dir); },
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

// --- engines ---
// Each returns a page with: name, input ("touch" or how it stands in for touch), goto(url),
// evaluate(fn, arg), pointer(kind, at) with kind "down" | "move" | "up", tap(at),
// screenshot(file), setOffline(bool) (the browser's own switch where it has one; the server's
// is set as well by GameDriver), problems (console errors and uncaught exceptions, as text),
// infos (the console's information lines, in the engines that have a console channel) and
// close().

// Debian's chromium through playwright-core, headless, for the tests that drive it themselves
// (several tabs, fresh contexts, their own hosts) as well as for the shared scenario below.
export async function launchChromiumBrowser() {
  const { chromium } = await importPackage("playwright-core", "index.mjs");
  return chromium.launch({
    executablePath: findProgram(["chromium"], "LEXITRAIL_CHROMIUM"),
    chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
}

async function launchChromium() {
  const browser = await launchChromiumBrowser();
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
    hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const problems = [], infos = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
    if (m.type() === "info") infos.push(m.text());
  });
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const touchType = { down: "touchStart", move: "touchMove", up: "touchEnd" };
  let last = null;
  return {
    name: "chromium",
    input: "touch",
    problems,
    infos,
    raw: page,
    goto: (url) => page.goto(url),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    async pointer(kind, at) {
      if (at) last = at;
      await cdp.send("Input.dispatchTouchEvent", {
        type: touchType[kind], touchPoints: kind === "up" ? [] : [{ x: last.x, y: last.y, id: 1 }],
      });
    },
    tap: (at) => page.touchscreen.tap(at.x, at.y),
    // CSS pixels: the picture a 390 x 844 phone screen shows, at a size the README can carry.
    screenshot: (file) => page.screenshot({ path: file, scale: "css" }),
    setOffline: (offline) => context.setOffline(offline),
    close: () => browser.close(),
  };
}

// Firefox ESR through puppeteer-core over WebDriver BiDi (no browser download). BiDi has no
// touch emulation for the page and no network switch here: input is the pointer actions'
// "touch" pointer where Firefox takes it (else the mouse), and offline is the server's.
async function launchFirefox() {
  const { default: puppeteer } =
      await importPackage("puppeteer-core", "lib/esm/puppeteer/puppeteer-core.js");
  const browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: findProgram(["firefox-esr", "firefox"], "LEXITRAIL_FIREFOX"),
    headless: true,
    protocol: "webDriverBiDi",
    extraPrefsFirefox: {
      // A phone's screen: touch events on, and no first-run pages or updates.
      "dom.w3c_touch_events.enabled": 1,
      "browser.shell.checkDefaultBrowser": false,
      "app.update.enabled": false,
      "dom.serviceWorkers.testing.enabled": true,
    },
  });
  const page = await browser.newPage();
  await page.setViewport({ width: PHONE.width, height: PHONE.height,
                           deviceScaleFactor: PHONE.scale });
  const problems = [], infos = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
    if (m.type() === "info") infos.push(m.text());
  });
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message || e}`));
  let down = false;
  return {
    name: "firefox",
    input: "touch pointer actions (WebDriver BiDi)",
    problems,
    infos,
    goto: (url) => page.goto(url, { waitUntil: "load" }),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    async pointer(kind, at) {
      if (kind === "down") {
        await page.touchscreen.touchStart(at.x, at.y);
        down = true;
      } else if (kind === "move") {
        await page.touchscreen.touchMove(at.x, at.y);
      } else if (down) {
        await page.touchscreen.touchEnd();
        down = false;
      }
    },
    tap: (at) => page.touchscreen.tap(at.x, at.y),
    screenshot: (file) => page.screenshot({ path: file }),
    setOffline: async () => {},
    close: () => browser.close(),
  };
}

// WebKitGTK's MiniBrowser through WebKitWebDriver (classic WebDriver over HTTP), in an Xvfb
// display of its own. It has no touch: input is the WebDriver mouse, whose presses the page
// sees as pointer events of type "mouse". It has no device pixel ratio switch either (the page
// runs at 1) and no console channel, so console errors are caught in the page itself
// (PROBLEM_HOOK, put in by the server).
export const PROBLEM_HOOK = `<script>(() => {
  const problems = window.__lexitrailProblems = [];
  const error = console.error.bind(console);
  console.error = (...args) => { problems.push("console error: " + args.join(" ")); error(...args); };
  addEventListener("error", (e) => problems.push("uncaught: " + e.message));
  addEventListener("unhandledrejection", (e) => problems.push("uncaught: " + (e.reason && e.reason.message || e.reason)));
})();</script>`;

async function startXvfb() {
  const { spawn } = await import("node:child_process");
  const xvfb = findProgram(["Xvfb"], "LEXITRAIL_XVFB");
  // -displayfd: Xvfb picks a free display and writes its number once it takes connections.
  const child = spawn(xvfb, ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                      { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  const display = await new Promise((resolve, reject) => {
    let text = "";
    child.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(`:${text.trim()}`);
    });
    child.on("exit", (code) => reject(new Error(`Xvfb stopped (exit ${code})`)));
  });
  return { display, stop: () => child.kill() };
}

async function launchWebkit() {
  const { spawn } = await import("node:child_process");
  const driverPath = findProgram(["WebKitWebDriver"], "LEXITRAIL_WEBKIT_DRIVER");
  const browserPath = process.env.LEXITRAIL_MINIBROWSER ||
      ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
       "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
       "/usr/libexec/webkit2gtk-4.1/MiniBrowser"].find((p) => fs.existsSync(p));
  if (!browserPath)
    throw new Error("WebKitGTK's MiniBrowser was not found (scripts/install-deps installs " +
                    "webkit2gtk-driver; or set LEXITRAIL_MINIBROWSER)");
  const x = await startXvfb();
  const port = await new Promise((resolve) => {
    const probe = http.createServer().listen(0, "127.0.0.1", () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const driver = spawn(driverPath, [`--port=${port}`, "--host=127.0.0.1"],
                       { env: { ...process.env, DISPLAY: x.display }, stdio: "ignore" });
  const base = `http://127.0.0.1:${port}`;
  async function send(method, where, body) {
    const r = await fetch(base + where, {
      method, headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (!r.ok || (answer.value && answer.value.error))
      throw new Error(`WebDriver ${method} ${where}: ${answer.value ? `${answer.value.error}: ${answer.value.message}` : r.status}`);
    return answer.value;
  }
  let session = null;
  for (let tries = 0; !session; ++tries) {
    try {
      session = await send("POST", "/session", { capabilities: { alwaysMatch: {
        "webkitgtk:browserOptions": { binary: browserPath, args: ["--automation"] } } } });
    } catch (e) {
      if (tries > 100) throw e;
      await sleep(100);  // the driver is still starting
    }
  }
  const id = session.sessionId;
  const at = (where) => `/session/${id}${where}`;
  // The window's inner size is the phone's CSS size, as near as the window lets it be.
  const innerSize = () => send("POST", at("/execute/sync"),
                               { script: "return [innerWidth, innerHeight];", args: [] });
  for (let tries = 0; tries < 3; ++tries) {
    const rect = await send("GET", at("/window/rect"));
    const [w, h] = await innerSize();
    if (w === PHONE.width && h === PHONE.height) break;
    await send("POST", at("/window/rect"), { width: rect.width + PHONE.width - w,
                                              height: rect.height + PHONE.height - h });
  }
  const [width, height] = await innerSize();
  const problems = [];
  async function collect() {
    try {
      const found = await send("POST", at("/execute/sync"),
                               { script: "const p = window.__lexitrailProblems || []; " +
                                         "return p.splice(0, p.length);", args: [] });
      problems.push(...(found || []));
    } catch (_) { /* no page yet */ }
  }
  const mouse = (actions) => send("POST", at("/actions"), { actions: [
    { type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }] });
  let last = { x: 0, y: 0 };
  const spot = (p) => ({ type: "pointerMove", duration: 0, origin: "viewport",
                         x: Math.round(p.x), y: Math.round(p.y) });
  return {
    name: "webkit",
    input: `mouse (WebDriver pointer actions; WebKitGTK has no touch), ${width} x ${height} CSS ` +
           "pixels at 1 pixel each",
    problems,
    serverHook: PROBLEM_HOOK,
    async goto(url) {
      await collect();
      await send("POST", at("/url"), { url });
    },
    async evaluate(fn, arg) {
      const value = await send("POST", at("/execute/sync"),
                               { script: `return (${fn})(arguments[0]);`, args: [arg ?? null] });
      return value === null ? undefined : value;
    },
    async pointer(kind, p) {
      if (p) last = p;
      if (kind === "down") await mouse([spot(last), { type: "pointerDown", button: 0 }]);
      else if (kind === "move") await mouse([spot(last)]);
      else await mouse([{ type: "pointerUp", button: 0 }]);
    },
    tap: (p) => mouse([spot(p), { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }]),
    async screenshot(file) {
      const png = await send("GET", at("/screenshot"));
      fs.writeFileSync(file, Buffer.from(png, "base64"));
    },
    setOffline: async () => {},
    async close() {
      await collect();
      try {
        await send("DELETE", at(""));
      } finally {
        driver.kill();
        x.stop();
      }
    },
  };
}

const ENGINES = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebkit };

export const ENGINE_NAMES = Object.keys(ENGINES);

export async function launch(engine) {
  return ENGINES[engine]();
}

// --- the game's steps, the same in every engine ---
export class GameDriver {
  constructor(page, server, shots) {
    this.page = page;
    this.server = server;
    if (page.serverHook) server.hook = page.serverHook;
    this.shots = shots;
    this.step = "";
  }
  log(text) {
    console.log(`[${this.page.name}: ${this.step}] ${text}`);
  }
  check(ok, text) {
    if (!ok) throw new Error(`${this.step}: ${text}`);
    this.log(`ok: ${text}`);
  }
  // The test hook's state (the driver's dump).
  state() {
    return this.page.evaluate(() => window.lexitrail.state());
  }
  async until(what, test, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      const s = await this.state();
      if (test(s)) return s;
      if (Date.now() > end) throw new Error(`${this.step}: timed out waiting for ${what}`);
      await sleep(50);
    }
  }
  // Polls `fn` in the page until it returns something truthy.
  async waitInPage(what, fn, arg, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
      let value;
      try {
        value = await this.page.evaluate(fn, arg);
      } catch (e) {
        value = undefined;  // the page is still navigating
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`${this.step}: timed out waiting for ${what}`);
      await sleep(50);
    }
  }
  async centre(name) {
    const at = await this.page.evaluate((n) => window.lexitrail.centre(n), name);
    if (!at) throw new Error(`${this.step}: nothing on screen is named ${name}`);
    return at;
  }
  // A new screen takes no press for its first 0.3 s; a player's tap comes after that.
  async newScreenSettled() {
    await this.waitInPage("the new screen to take presses", () => {
      const blocked = window.lexitrail.state().inputBlocked;
      return !blocked || !blocked.includes("appeared");
    });
  }
  async tap(name) {
    await this.newScreenSettled();
    await this.page.tap(await this.centre(name));
  }
  // Waits until the page in the tab (if it has drawn its first frame) has loaded what it loads
  // after it: leaving a page while its sounds come through the service worker makes Firefox
  // report the cut-off fetch as an error of the page.
  async loaded() {
    await this.waitInPage("the page's files after its first frame", () => {
      const d = document.documentElement.dataset;
      return d.firstFrame !== "1" || d.loaded === "1";
    });
  }
  // Opens the game with ?test=1 and `query`, and waits for its first painted frame.
  async open(query = "") {
    await this.loaded();
    await this.page.goto(`${this.server.origin}/?test=1${query}`);
    await this.waitInPage("the first frame",
                          () => window.lexitrail && window.lexitrail.framesPainted() > 0);
  }
  saved() {
    return this.page.evaluate(
        () => JSON.parse(localStorage.getItem("lexitrail.progress") || "{}"));
  }
  // A press, moves through each cell's centre in six steps, then a release, along cells
  // [row, col]; `beforeEnd` runs while the pointer is still down.
  async drag(cells, { beforeEnd } = {}) {
    await this.newScreenSettled();
    const points = [];
    for (const [r, c] of cells) points.push(await this.centre(`btn_${r}_${c}`));
    await this.page.pointer("down", points[0]);
    for (let i = 1; i < points.length; ++i) {
      const a = points[i - 1], b = points[i];
      for (let k = 1; k <= 6; ++k)
        await this.page.pointer("move",
                                { x: a.x + (b.x - a.x) * k / 6, y: a.y + (b.y - a.y) * k / 6 });
    }
    if (beforeEnd) await beforeEnd();
    await this.page.pointer("up");
  }
  // A headless browser never hides a page by itself: tell the page it is hidden, as a switched
  // tab or a locked phone would.
  setHidden(hidden) {
    return this.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible",
                                                           configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }
  // No network: the server drops every request, and the browser goes offline where it can.
  async setOffline(offline) {
    this.server.offline = offline;
    await this.page.setOffline(offline);
  }
  // A screenshot named after the engine: web-title.png in chromium, web-title-firefox.png ...
  async shot(name) {
    fs.mkdirSync(this.shots, { recursive: true });
    const file = this.page.name === "chromium" ? name : name.replace(/\.png$/, `-${this.page.name}.png`);
    await this.page.screenshot(path.join(this.shots, file));
    return file;
  }
}
