// Figures of the web page in Debian's headless chromium: the bytes it transfers (as served, and
// as a compressing server would send them), the time from load to its first frame, and the
// processor time the page uses while the game waits for a key. Prints figures; judges nothing.
//   node bench/web_bench.js PAGE_DIR   (bench/web_bench.sh builds the page and runs this)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const web = path.join(__dirname, '..', 'tests', 'web');
const {servePage} = require(path.join(web, 'page_server'));
const {launchChromium, openPage} = require(path.join(web, 'browser'));

const pageDir = process.argv[2];
const loads = 5;
const idleSeconds = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[sorted.length >> 1];
}

function printSizes() {
  let raw = 0, gzip = 0, brotli = 0;
  // The page and the program (named after their contents in the finished page).
  const names = fs.readdirSync(pageDir).filter((name) => name === 'index.html' || /^kavorimentas\..*(js|wasm)$/.test(name));
  for (const name of names) {
    const data = fs.readFileSync(path.join(pageDir, name));
    raw += data.length;
    gzip += zlib.gzipSync(data, {level: 9}).length;
    brotli += zlib.brotliCompressSync(data).length;
  }
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  return {raw, text: `page files: ${kib(raw)}; compressed for transfer: ${kib(gzip)} gzip, ${kib(brotli)} brotli`};
}

// One load: navigation start to the page asking for the gesture, and to the first frame with the
// gesture given at once.
async function measureLoad(browser, origin) {
  const {page} = await openPage(browser, `${origin}/`, {width: 1280, height: 960});
  const cdp = await page.context().newCDPSession(page);
  const ready = await page.evaluate(() => performance.now());
  await page.mouse.click(640, 480);
  await page.waitForFunction(() => window.kavorimentas.firstFrame !== null);
  const frame = await page.evaluate(() => window.kavorimentas.firstFrame);
  const transferred = await page.evaluate(() =>
    performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
      .reduce((sum, entry) => sum + entry.transferSize, 0));
  return {page, cdp, ready, frame, transferred};
}

async function taskSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  const value = (name) => metrics.find((m) => m.name === name).value;
  return {task: value('TaskDuration'), script: value('ScriptDuration')};
}

async function main() {
  const sizes = printSizes();
  const {server, origin} = await servePage(pageDir);
  const browser = await launchChromium();
  try {
    const runs = [];
    for (let i = 0; i < loads; ++i) {
      const run = await measureLoad(browser, origin);
      runs.push(run);
      if (i < loads - 1) await run.page.close();
    }
    console.log(sizes.text);
    console.log(`transferred by the page's load (uncompressing server): ${(runs[0].transferred / 1024).toFixed(1)} KiB`);
    console.log(`load to the page asking for the gesture: ${median(runs.map((r) => r.ready)).toFixed(0)} ms (median of ${loads})`);
    console.log(`load to the first frame, the gesture given at once: ${median(runs.map((r) => r.frame)).toFixed(0)} ms (median of ${loads})`);

    // The title menu waits for a key.
    const {page, cdp} = runs[runs.length - 1];
    await page.waitForTimeout(2000);
    await cdp.send('Performance.enable');
    const before = await taskSeconds(cdp);
    await page.waitForTimeout(idleSeconds * 1000);
    const after = await taskSeconds(cdp);
    const task = after.task - before.task;
    const script = after.script - before.script;
    console.log(`page waiting for a key: ${(task * 1000).toFixed(0)} ms of main-thread tasks in ${idleSeconds} s ` +
                `= ${(100 * task / idleSeconds).toFixed(2)} % of one core (of which script ${(script * 1000).toFixed(0)} ms)`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
