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
// Engines: chromium (playwright-core over the DevTools protocol, real touch events).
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

// Serves `dir`; `served` lists every path asked for, answered or not. While `offline` is set,
// every request is dropped unanswered, as a phone without a network would see it, in any engine.
export async function serve(dir) {
  const root = path.resolve(dir);
  const state = { served: [], offline: false };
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
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    get served() { return state.served; },
    set offline(value) { state.offline = value; },
    get offline() { return state.offline; },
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
// is set as well by GameDriver), problems (console errors and uncaught exceptions, as text) and
// close().

async function launchChromium() {
  const { chromium } = await importPackage("playwright-core", "index.mjs");
  const browser = await chromium.launch({
    executablePath: findProgram(["chromium"], "LEXITRAIL_CHROMIUM"),
    chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
    hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const touchType = { down: "touchStart", move: "touchMove", up: "touchEnd" };
  let last = null;
  return {
    name: "chromium",
    input: "touch",
    problems,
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

const ENGINES = { chromium: launchChromium };

export async function launch(engine) {
  return ENGINES[engine]();
}

// --- the game's steps, the same in every engine ---
export class GameDriver {
  constructor(page, server, shots) {
    this.page = page;
    this.server = server;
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
  async tap(name) {
    await this.page.tap(await this.centre(name));
  }
  // Opens the game with ?test=1 and `query`, and waits for its first painted frame.
  async open(query = "") {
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
