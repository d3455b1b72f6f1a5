// How the page loads: the game's code compiles as it downloads, from the one download the page
// asked for ahead; the meanings come after the title; a host that sends the code under another
// type still gets the game started, with a warning naming the file; a host without the code gets
// the page saying the game cannot start and why, not a loading screen forever.
import { commonOptions, launchChromiumBrowser, serve } from "./launcher.mjs";

const opts = commonOptions();
const server = await serve(opts.web);
const browser = await launchChromiumBrowser();
let failed = false;
const check = (ok, text) => {
  console.log(`${ok ? "ok" : "FAIL"}: ${text}`);
  if (!ok) failed = true;
};
const isCode = (name) => /^\/lexitrail(\.[0-9a-f]+)?\.wasm$/.test(name);

const cases = [
  { caption: "a host that sends each file as its type", host: null, starts: true, warning: null },
  { caption: "a host that sends the code as application/octet-stream",
    host: (name) => (isCode(name) ? { type: "application/octet-stream" } : null), starts: true,
    warning: /lexitrail\.[0-9a-f]+\.wasm could not compile as it came \(.*MIME.*\); compiling it whole/ },
  { caption: "a host without the code", host: (name) => (isCode(name) ? { status: 404 } : null),
    starts: false, notice: /^The game cannot start: cannot load lexitrail\.[0-9a-f]+\.wasm \(HTTP 404\)/ },
];
try {
  for (const c of cases) {
    console.log(`-- ${c.caption}`);
    server.host = c.host;
    server.served.length = 0;
    // A new context each time: nothing cached, no service worker.
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const warnings = [];
    page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
    await page.goto(`${server.origin}/?test=1&seed=${opts.seed}`);
    if (c.starts) {
      await page.waitForFunction(() => document.documentElement.dataset.loaded === "1", null,
                                 { timeout: 20000 });
      // The page's own fetches (the service worker's install fetches it again, for its cache).
      const wasm = await page.evaluate(() => performance.getEntriesByType("resource")
        .filter((r) => /\/lexitrail\.[0-9a-f]+\.wasm$/.test(r.name)).length);
      // Without the code's type the page fetches it once more, to compile it whole.
      check(wasm === (c.warning ? 2 : 1), `the page fetched the code ${wasm} time(s)`);
      const order = await page.evaluate(() => {
        const at = (re) => performance.getEntriesByType("resource").find((r) => re.test(r.name));
        const frame = performance.getEntriesByName("lexitrail-first-frame")[0].startTime;
        return { data: at(/lexitrail\.[0-9a-f]+\.data$/).startTime,
                 meanings: at(/meanings\.[0-9a-f]+\.json$/).startTime, frame };
      });
      check(order.data < order.frame && order.meanings >= order.frame,
            `the data before the title, the meanings after it (${JSON.stringify(order)})`);
      const matching = c.warning ? warnings.filter((w) => c.warning.test(w)) : [];
      check(c.warning ? matching.length === 1 : warnings.length === 0,
            `warnings: ${JSON.stringify(warnings)}`);
    } else {
      await page.waitForFunction(() => document.getElementById("loading").hidden, null,
                                 { timeout: 20000 });
      const text = await page.evaluate(() => document.body.innerText);
      const said = text.split("\n").find((l) => l.startsWith("The game cannot start")) || "";
      check(c.notice.test(said), `the page says "${said}"`);
      check(await page.evaluate(() => document.documentElement.dataset.firstFrame) === undefined,
            "and no frame was painted");
    }
    await context.close();
  }
} catch (e) {
  failed = true;
  console.error(e.stack || e.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
