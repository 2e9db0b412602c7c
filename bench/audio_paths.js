// The page's two ways to sound, in Debian's headless chromium: Web Audio's oscillators, as the page
// plays now (browser_audio.js), and an AudioWorklet that plays the C++ tone renderer's own
// samples (audio_paths/). Prints, for each: how late each tone starts against the moment asked
// for, at the game's lead and at shorter ones, and the processor time of all of Chromium's
// processes while tones play and while the sound runs silent. Prints figures; judges nothing.
//   node bench/audio_paths.js FOLDER   (bench/audio_paths.sh makes the folder and runs this)
'use strict';
const path = require('path');
const web = path.join(__dirname, '..', 'tests', 'web');
const {servePage} = require(path.join(web, 'page_server'));
const {launchChromium} = require(path.join(web, 'chromium'));
const processCpu = require('./process_cpu');

const folder = process.argv[2];
const rounds = Number(process.env.AUDIO_PATHS_ROUNDS || 3);
const cpuSeconds = 10;
const kinds = [{name: 'oscillators', page: 'oscillators.html'}, {name: 'AudioWorklet', page: 'worklet.html'}];

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v) => v.toFixed(2);
  return `${f(sorted[0])}/${f(sorted[sorted.length >> 1])}/${f(sorted[sorted.length - 1])}`;
}

// Opens a page in a browser of its own, starts its sound with a click and lets it play.
async function withPage(url, work) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({viewport: {width: 640, height: 480}});
    await page.goto(url);
    await page.mouse.click(320, 240);
    await page.waitForFunction(() => bench.context && bench.context.state === 'running', null, {timeout: 30000});
    await page.waitForTimeout(2000);
    return await work(page);
  } finally {
    await browser.close();
  }
}

// Each onset heard against the latest start asked for at or before it, in milliseconds.
async function lateness(url) {
  return withPage(url, async (page) => {
    await page.evaluate(() => { bench.requested = []; bench.onsets = []; });
    await page.waitForTimeout(5000);
    const {requested, onsets} = await page.evaluate(() => ({requested: bench.requested, onsets: bench.onsets}));
    const late = [];
    for (const onset of onsets) {
      const asked = requested.filter((start) => start <= onset + 0.0005);
      if (asked.length) late.push((onset - Math.max(...asked)) * 1000);
    }
    return {asked: requested.length, late};
  });
}

async function cpu(url) {
  return withPage(url, async (page) => {
    const before = processCpu.sample(process.pid);
    const start = process.hrtime.bigint();
    await page.waitForTimeout(cpuSeconds * 1000);
    const after = processCpu.sample(process.pid);
    return 100 * processCpu.used(before, after).total / (Number(process.hrtime.bigint() - start) / 1e9);
  });
}

async function main() {
  const {server, origin} = await servePage(folder);
  try {
    console.log('a 30 ms tone every 100 ms started at the page\'s "now", 5 s; onsets after the start asked for (ms, min/median/max):');
    for (const lead of [25, 10, 5, 3]) {
      for (const kind of kinds) {
        const {asked, late} = await lateness(`${origin}/${kind.page}?now&lead=${lead}`);
        const onTime = late.filter((ms) => ms < 0.1).length;
        console.log(`  lead ${lead} ms, ${kind.name}: ${asked} tones, ${late.length} heard, ${onTime} on their sample` +
                    (late.length ? `, ${spread(late)}` : ''));
      }
    }
    for (const [what, query] of [['tones playing', ''], ['the sound running silent', '?silent']]) {
      const results = kinds.map(() => []);
      for (let round = 0; round < rounds; ++round) {
        for (let i = 0; i < kinds.length; ++i) results[i].push(await cpu(`${origin}/${kinds[i].page}${query}`));
      }
      console.log(`all of Chromium's processes, ${what}, ${cpuSeconds} s, ${rounds} rounds taken in turn (% of one core, min/median/max):`);
      kinds.forEach((kind, i) => console.log(`  ${kind.name}: ${spread(results[i])}`));
      console.log(`  AudioWorklet against oscillators, round by round: ${spread(results[1].map((v, r) => v / results[0][r]))}x`);
    }
  } finally {
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
