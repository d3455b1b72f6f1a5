// The note that asks the player to turn a sideways phone upright: shown exactly while the game's
// column would be narrower than 280 CSS pixels on a page wider than tall, over the bars beside
// the game, which keeps running and taking taps behind it.
import path from "node:path";
import { commonOptions, launchChromiumBrowser, serve, sleep } from "./launcher.mjs";

const opts = commonOptions();
const server = await serve(opts.web);
const browser = await launchChromiumBrowser();
let failed = false;
const check = (ok, text) => {
  console.log(`${ok ? "ok" : "FAIL"}: ${text}`);
  if (!ok) failed = true;
};
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${server.origin}/?test=1&seed=${opts.seed}`);
  await page.waitForFunction(() => window.lexitrail && window.lexitrail.framesPainted() > 0,
                             null, { timeout: 15000 });
  const noteShown = () => page.evaluate(() => window.lexitrail.uprightNote());
  // [width, height, shown]: the game's column is min(width, 0.59 x height) CSS pixels.
  const cases = [
    [390, 844, false],   // upright
    [844, 390, true],    // the same phone turned: a 230 px column
    [568, 320, true],    // a small phone turned
    [480, 475, false],   // a column of 280 px: readable
    [1280, 800, false],  // a laptop's window
  ];
  for (const [width, height, shown] of cases) {
    await page.setViewportSize({ width, height });
    await sleep(150);
    check(await noteShown() === shown, `${width} x ${height}: the note is ${shown ? "" : "not "}shown`);
    if (width === 844 && height === 390) {
      await page.screenshot({ path: path.join(opts.shots, "web-turned-phone.png") });
      // The game plays on behind the note: PLAY still takes a tap.
      const at = await page.evaluate(() => window.lexitrail.centre("btnPlay"));
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => window.lexitrail.state().scene === "HomeScene", null,
                                 { timeout: 5000 });
      check(true, "the game takes a tap while the note shows");
    }
  }
} catch (e) {
  failed = true;
  console.error(e.stack || e.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
