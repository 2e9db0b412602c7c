// Figures of the web page in Debian's headless chromium: the bytes it transfers (as served, and
// as a compressing server would send them), the time from load to its first frame, and the
// processor time the page uses while the game waits for a key, and the processor time of all of
// Chromium's processes on the title against about:blank and an idle page, and on the information
// page against a page that only holds a running sound context. Prints figures; judges nothing.
//   node bench/web_bench.js PAGE_DIR   (bench/web_bench.sh builds the page and runs this)
// WEB_BENCH_BEFORE=SITE_DIR (another build's finished page, such as build-web/site of an older
// commit) measures that build's title and information page too, in the same rounds, so that a
// change is judged against what it changes on the same machine at the same time.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const web = path.join(__dirname, '..', 'tests', 'web');
const {servePage} = require(path.join(web, 'page_server'));
const {launchChromium, openPage} = require(path.join(web, 'chromium'));
const processCpu = require('./process_cpu');

const pageDir = process.argv[2];
const loads = 5;
const idleSeconds = 10;
// The whole browser's figures: each page alone in a browser of its own, the three pages taken
// in turn, round after round, so that a change in the machine's load falls on all of them.
const rounds = Number(process.env.WEB_BENCH_ROUNDS || 3);
const cpuSeconds = Number(process.env.WEB_BENCH_SECONDS || 10);
// Time for the page to settle before measuring: longer than the 5 s of silence after which the
// page suspends its sound context.
const settleSeconds = 7;
const beforeDir = process.env.WEB_BENCH_BEFORE || '';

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

// The baselines, served the same way as the game: a page with nothing on it and nothing running,
// black as the game's, and one that only starts a running sound context at the gesture (the
// least a page with sound costs while its sound runs).
function baselineFolder() {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'web-bench-'));
  const page = (title, script) =>
    '<!doctype html><html lang="de"><head><meta charset="utf-8"><title>' + title + '</title></head>' +
    '<body style="margin:0;background:#000">' + script + '</body></html>\n';
  fs.writeFileSync(path.join(dir, 'index.html'), page('leer', ''));
  fs.writeFileSync(path.join(dir, 'audio.html'), page('Ton',
    '<script>addEventListener("pointerdown", function () {' +
    ' window.context = new AudioContext({latencyHint: "interactive"}); window.context.resume(); }, {once: true});</script>'));
  return dir;
}

// Opens one page in a browser of its own, gives it the starting gesture (and the keys to where
// it should wait), lets it settle and measures all of Chromium's processes for `cpuSeconds`.
async function browserCpu(url, keys) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 960}});
    await page.goto(url);
    const game = keys !== null;
    if (game) await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
    await page.mouse.click(640, 480);
    if (game) await page.waitForFunction(() => window.kavorimentas.frames > 0, null, {timeout: 30000});
    if (url.endsWith('/audio.html')) await page.waitForFunction(() => window.context && window.context.state === 'running', null, {timeout: 30000});
    await page.waitForTimeout(1000);
    for (const key of keys || []) {
      await page.keyboard.press(key);
      await page.waitForTimeout(300);
    }
    await page.waitForTimeout(settleSeconds * 1000);
    const frames = () => (game ? page.evaluate(() => window.kavorimentas.frames) : 0);
    const framesBefore = await frames();
    const before = processCpu.sample(process.pid);
    const start = process.hrtime.bigint();
    await page.waitForTimeout(cpuSeconds * 1000);
    const after = processCpu.sample(process.pid);
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const painted = (await frames()) - framesBefore;
    const use = processCpu.used(before, after);
    const share = (value) => 100 * value / seconds;
    return {percent: share(use.total), lost: use.lost, paints: painted / seconds,
            byRole: Object.fromEntries(Object.entries(use.byRole).map(([name, value]) => [name, share(value)]))};
  } finally {
    await browser.close();
  }
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return {min: sorted[0], median: median(values), max: sorted[sorted.length - 1]};
}

async function printBrowserCpu(origin) {
  const dir = baselineFolder();
  const {server: baseServer, origin: baseOrigin} = await servePage(dir);
  const before = beforeDir ? await servePage(path.resolve(beforeDir)) : null;
  const kinds = [
    {name: 'about:blank', url: 'about:blank', keys: null},
    {name: 'an idle page', url: `${baseOrigin}/`, keys: null},
    {name: 'a page with a running sound context', url: `${baseOrigin}/audio.html`, keys: null},
    {name: 'the title (after the start gesture)', url: `${origin}/`, keys: []},
    {name: 'the information page', url: `${origin}/`, keys: ['ArrowRight', 'Enter']},
  ];
  if (before) {
    kinds.push({name: 'the title, the build before', url: `${before.origin}/`, keys: []},
               {name: 'the information page, the build before', url: `${before.origin}/`, keys: ['ArrowRight', 'Enter']});
  }
  const results = kinds.map(() => []);
  try {
    for (let round = 0; round < rounds; ++round) {
      for (let i = 0; i < kinds.length; ++i) results[i].push(await browserCpu(kinds[i].url, kinds[i].keys));
    }
  } finally {
    baseServer.close();
    if (before) before.server.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
  console.log(`all of Chromium's processes, each page alone in its own browser, ${cpuSeconds} s after ${settleSeconds} s to settle, ` +
              `${rounds} rounds taken in turn (% of one core, min/median/max):`);
  const figures = results.map((runs) => spread(runs.map((r) => r.percent)));
  const three = (f) => `${f.min.toFixed(2)}/${f.median.toFixed(2)}/${f.max.toFixed(2)}`;
  kinds.forEach((kind, i) => {
    const runs = results[i];
    const middle = runs.find((r) => r.percent === figures[i].median);
    const roles = Object.entries(middle.byRole).sort((a, b) => b[1] - a[1])
      .map(([name, value]) => `${name} ${value.toFixed(2)}`).join(', ');
    const lost = runs.reduce((sum, r) => sum + r.lost, 0);
    // The game's pages: how often the canvas changed while measured (each change costs the
    // browser a frame of its own).
    const paints = kind.keys ? `; ${middle.paints.toFixed(1)} paints a second` : '';
    console.log(`  ${kind.name}: ${three(figures[i])} % (median round by process: ${roles}` +
                `${paints}${lost ? `; ${lost} threads ended while measured` : ''})`);
  });
  // Each round's ratio against the baseline measured next to it in the same round.
  const ratios = (of, to) => spread(results[of].map((r, round) => r.percent / results[to][round].percent));
  const times = (f) => `${f.min.toFixed(2)}x/${f.median.toFixed(2)}x/${f.max.toFixed(2)}x`;
  console.log(`  the title against about:blank: ${times(ratios(3, 0))}; against the idle page: ${times(ratios(3, 1))}`);
  console.log(`  the information page against the page with a running sound context: ${times(ratios(4, 2))}; ` +
              `against about:blank: ${times(ratios(4, 0))}`);
  if (before) {
    console.log(`  the build before: the title against about:blank: ${times(ratios(5, 0))}; ` +
                `the information page against the page with a running sound context: ${times(ratios(6, 2))}`);
  }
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
    await browser.close();
    await printBrowserCpu(origin);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
