// The page's part of bench/cross_host.sh: plays keys into the web page (its test mode, in
// Debian's headless chromium) at given moments of the run's clock, the run begun at a given
// time of day, and writes the page's trace as "TIME<tab>EVENT" lines.
//   node bench/cross_host_page.js PAGE_DIR KEYS_FILE START_OF_DAY OUT_FILE
// KEYS_FILE: one "SECONDS NAME" a line (names as in the headless script: right, enter, e, 3, alt+s).
// START_OF_DAY: seconds since midnight; the page's clock of day is made to read it as the run
// begins, so that the clock ticks fall as in the window's run.
'use strict';
const fs = require('fs');
const path = require('path');
const web = path.join(__dirname, '..', 'tests', 'web');
const {servePage} = require(path.join(web, 'page_server'));
const {launchChromium, openPage} = require(path.join(web, 'chromium'));

const [pageDir, keysFile, startOfDay, outFile] = process.argv.slice(2);
const keys = fs.readFileSync(keysFile, 'utf8').split('\n').filter(Boolean).map((line) => {
  const [at, name] = line.split(' ');
  return {at: Number(at), name};
});

// What a keyboard sends for each name: the key's code and value, with Alt held for alt+...
function keyEvents(name) {
  const alt = name.startsWith('alt+');
  const last = alt ? name.slice(4) : name;
  const named = {right: ['ArrowRight', 'ArrowRight'], left: ['ArrowLeft', 'ArrowLeft'], enter: ['Enter', 'Enter']};
  const [code, key] = named[last] || [/^\d$/.test(last) ? `Digit${last}` : `Key${last.toUpperCase()}`, last];
  return {code, key, alt};
}

// In the page, before its script: the clock of day reads `day` seconds after midnight at the
// first reading once `__crossHost` is armed (the run's beginning, which takes it), and goes on from
// there; the moment of that reading is the run's start on performance.now(). The page's time
// origin agrees with it, to the fraction of a millisecond that Date does not hold.
function dayClock() {
  const RealDate = Date;
  const armed = {day: null, at: null, epoch: null, late: []};
  window.__crossHost = armed;
  const realOrigin = performance.timeOrigin;
  Object.defineProperty(performance, 'timeOrigin', {
    get: () => (armed.epoch === null ? realOrigin : armed.epoch - armed.at),
  });
  window.Date = class extends RealDate {
    constructor(...args) {
      if (args.length || armed.day === null) {
        super(...args);
        return;
      }
      const now = performance.now();
      if (armed.at === null) {
        const midnight = new RealDate();
        midnight.setHours(0, 0, 0, 0);
        armed.at = now;
        armed.epoch = midnight.getTime() + armed.day * 1000;
      }
      super(armed.epoch + (now - armed.at));
    }
  };
}

// In the page: each key's events at its moment of the run's clock. The browser's timers come
// up to a millisecond or more late, which the keys of the window's run do not: each key's timer
// is set 3 ms early and the last of it waited out here, so that the keys come at their moments
// and what is measured is the page's own timing.
function playKeys(schedule) {
  const start = window.__crossHost.at;
  const send = (type, code, key, alt) =>
    window.dispatchEvent(new KeyboardEvent(type, {code, key, altKey: alt, bubbles: true, cancelable: true}));
  for (const {at, code, key, alt} of schedule) {
    const moment = start + at * 1000;
    setTimeout(() => {
      while (performance.now() < moment) {
        // the moment is at most 3 ms away
      }
      // A timer the page's own work held back past the moment sends the key late.
      window.__crossHost.late.push(performance.now() - moment);
      if (alt) send('keydown', 'AltLeft', 'Alt', true);
      send('keydown', code, key, alt);
      send('keyup', code, key, alt);
      if (alt) send('keyup', 'AltLeft', 'Alt', false);
    }, Math.max(0, moment - 3 - performance.now()));
  }
}

async function main() {
  const {server, origin} = await servePage(pageDir);
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({viewport: {width: 1280, height: 960}});
    await context.addInitScript(dayClock);
    const page = await context.newPage();
    await page.goto(`${origin}/?test`);
    await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
    await page.evaluate((day) => { window.__crossHost.day = day; }, Number(startOfDay));
    await page.mouse.click(640, 480);
    await page.waitForFunction(() => window.__crossHost.at !== null, null, {timeout: 10000});
    await page.evaluate(playKeys, keys.map(({at, name}) => ({at, ...keyEvents(name)})));
    const last = keys[keys.length - 1].at;
    await page.waitForFunction(() => window.kavorimentas.trace.some((line) => / exit /.test(` ${line} `)),
                               null, {timeout: (last + 60) * 1000, polling: 500});
    const trace = await page.evaluate(() => window.kavorimentas.trace);
    const late = await page.evaluate(() => window.__crossHost.late);
    const over = late.filter((ms) => ms > 1);
    console.log(`keys sent into the page: ${late.length}, at most ${Math.max(...late).toFixed(2)} ms after their moment` +
                `${over.length ? `, ${over.length} more than 1 ms late: ${over.map((ms) => ms.toFixed(2)).join(', ')} ms` : ''}`);
    fs.writeFileSync(outFile, trace.map((line) => line.replace(/^([0-9.]+) /, '$1\t')).join('\n') + '\n');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
