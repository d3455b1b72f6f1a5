// The page for the accessibility test: the built folder served on 127.0.0.1 and Debian's
// chromium at a 390 x 844 phone size (three pixels per CSS pixel, touch), with a DevTools
// protocol session for the accessibility tree.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".svg": "image/svg+xml", ".png": "image/png", ".wav": "audio/wav", ".ttf": "font/ttf",
  ".woff2": "font/woff2", ".webmanifest": "application/manifest+json",
  ".data": "application/octet-stream", ".txt": "text/plain", ".json": "application/json",
};

export async function serve(dir) {
  const root = path.resolve(dir);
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
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

export function findChromium() {
  if (process.env.LEXITRAIL_CHROMIUM) return process.env.LEXITRAIL_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("chromium was not found on PATH (install it, or set LEXITRAIL_CHROMIUM)");
}

export const CHROMIUM_ARGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                              "--disable-background-networking", "--disable-component-update",
                              "--disable-sync"];

export async function launchChromium({ reducedMotion = "no-preference" } = {}) {
  let chromium;
  try {
    ({ chromium } = await import(path.join(here, "node_modules/playwright-core/index.mjs")));
  } catch (e) {
    console.error("playwright-core is not installed: run tests/web/install (scripts/install-deps does)");
    process.exit(1);
  }
  const browser = await chromium.launch({
    executablePath: findChromium(),
    chromiumSandbox: typeof process.getuid === "function" && process.getuid() !== 0,
    args: CHROMIUM_ARGS,
  });
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
    reducedMotion,
  });
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`uncaught: ${e.message}`));
  const cdp = await context.newCDPSession(page);
  return { browser, context, page, cdp, problems };
}
