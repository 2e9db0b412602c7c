// The page on a phone: a 390x844 touch screen in portrait, played by taps alone, with the
// on-screen keys; the sound through the page's life; the page offline from its service worker.
'use strict';
const path = require('path');
const {readPng} = require('./png');

// A tap at a pixel of the emulated screen (640 wide, `height` high for the mode shown).
async function tapScreen(page, x, y, height) {
  const box = await page.locator('#view').boundingBox();
  await page.touchscreen.tap(box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / height);
}

async function tapKey(page, name) {
  const box = await page.getByRole('button', {name, exact: true}).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The pixels of the rows from `top` to `bottom` (inclusive), as a mask for screenDiffers.
function rowsMask(picture, top, bottom) {
  return Uint8Array.from(picture.pixels, (p, i) => {
    const y = Math.floor(i / picture.width);
    return y >= top && y <= bottom ? 1 : 0;
  });
}

// Taps the board's cells in turn until the result's melody of a match begun after trace line
// `from` has sounded.
async function playByTaps(page, from) {
  const deadline = Date.now() + 240 * 1000;
  for (let i = 0; Date.now() < deadline; i = (i + 1) % 9) {
    const events = (await page.evaluate(() => window.kavorimentas.trace)).slice(from);
    if (events.some((line) => line.replace(/^[0-9.]+ /, '').startsWith('melody'))) return true;
    const cell = Number('519372846'[i]);
    await tapScreen(page, 100 * ((cell - 1) % 3 + 1), 100 * (Math.floor((cell - 1) / 3) + 1), 480);
    await page.waitForTimeout(150);
  }
  return false;
}

// The digits tapped while the match ended wait in the keyboard buffer (15 places) until the
// question reads them; a letter tapped before that would find it full.
async function readTypedAhead(page, from) {
  const trace = await page.evaluate(() => window.kavorimentas.trace);
  const melodyAt = trace.findIndex((line, i) => i >= from && / melody/.test(line));
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const lines = (await page.evaluate(() => window.kavorimentas.trace)).slice(melodyAt);
    if (lines.some((line) => / key /.test(` ${line.replace(/^[0-9.]+ /, '')} `))) break;
    await page.waitForTimeout(200);
  }
  await page.waitForTimeout(2500);
}

async function phoneChecks({browser, origin, check, screenDiffers, traceSince, traceEvent, waitForTrace, shots}) {
  const context = await browser.newContext({viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(`${origin}/?test&nosw`);
  await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
  const shot = (name) => readPng(path.join(shots, `${name}.png`));
  const same = async (name, mask = null, seconds = 8) => {
    const wrong = await screenDiffers(page, shot(name), mask, seconds);
    return {ok: wrong === null, detail: wrong};
  };

  check('a touch screen shows the on-screen keys, real buttons with German names',
        await page.locator('#controls.keys').isVisible() &&
        (await page.getByRole('button', {name: 'Ende (Alt+E)'}).count()) === 1 &&
        (await page.getByRole('button', {name: 'Ton an oder aus (Alt+S)'}).count()) === 1);

  const layoutWidth = await page.evaluate(() => document.documentElement.scrollWidth);
  check('the phone lays the page out at its own width', layoutWidth <= 390, `${layoutWidth} CSS pixels`);
  await page.touchscreen.tap(195, 200);  // the start
  const title = await same('title-first');
  check('a tap starts the game at the title', title.ok, title.detail);
  const picture = await page.locator('#view').boundingBox();
  const keys = await page.locator('#controls').boundingBox();
  const shownWidth = await page.evaluate(() => document.documentElement.scrollWidth);
  check('in portrait the whole picture is on the screen, the keys below it',
        shownWidth <= 390 && picture.x >= 0 && picture.y >= 0 && picture.x + picture.width <= 390 + 0.5 && keys.y >= picture.y + picture.height - 0.5 &&
        keys.y + keys.height <= 844 + 0.5 && Math.abs(picture.width - 390) < 1, `${JSON.stringify(picture)} ${JSON.stringify(keys)}`);
  check('the picture has a role and a name',
        (await page.getByRole('img', {name: 'Der Bildschirm von Kavorimentas'}).count()) === 1);

  // Both pages, read and left by a tap; then START.
  await tapScreen(page, 150, 175, 350);
  await page.waitForTimeout(1500);
  await tapScreen(page, 320, 300, 350);
  await page.waitForTimeout(500);
  const afterExplanation = await same('title-after-explanation');
  check('a tap on "Erklärung" opens its page and a tap anywhere leaves it', afterExplanation.ok, afterExplanation.detail);
  await page.evaluate(() => document.querySelectorAll('#live p').forEach((line) => { line.dataset.before = '1'; }));
  await tapScreen(page, 325, 175, 350);
  await page.waitForTimeout(2500);
  // The page's title, printed again in new colours twice a second, is read out once.
  const titleReadings = await page.evaluate(() => Array.from(document.querySelectorAll('#live p'))
    .filter((line) => !line.dataset.before && /K A V O R I M E N T A S/.test(line.textContent)).length);
  check('the information page\'s blinking title is read out once', titleReadings === 1, `read out ${titleReadings} times`);
  await tapScreen(page, 320, 300, 350);
  await page.waitForTimeout(500);
  const afterInformation = await same('title-after-information');
  check('a tap on "Information" opens its page and a tap anywhere leaves it', afterInformation.ok, afterInformation.detail);
  const runStart = (await traceSince(page, 0)).length;
  await tapScreen(page, 490, 175, 350);
  const question = await same('level-question', null, 10);
  check('a tap on START shows the level question', question.ok, question.detail);
  check('the level question is in the live region for a screen reader',
        await page.waitForFunction(() => /\(A\)nfänger oder \(E\)xperte\?/.test(document.getElementById('live').textContent),
                                   null, {timeout: 5000}).then(() => true, () => false));

  // The beginner level, three games by a tap on the board's cell 3, and cells tapped in turn
  // until the result's melody has sounded.
  await tapScreen(page, 400, 184, 480);
  await page.waitForTimeout(4500);
  await tapScreen(page, 300, 100, 480);
  check('a beginner match is played to its result by taps on the board', await playByTaps(page, runStart));
  const result = shot('result');
  const asked = await screenDiffers(page, result, rowsMask(result, 416, 431), 60);
  check('the play-again question is asked', asked === null, asked);
  await readTypedAhead(page, runStart);
  await tapScreen(page, 330, 424, 480);  // "(J"
  const again = await screenDiffers(page, shot('level-question'), rowsMask(result, 176, 191), 15);
  check('a tap on J asks the level question again', again === null, again);

  // The on-screen keys: E, 3, then a tap on the picture with the sound suspended by the
  // browser, which brings the sound back; the rest after a silence; a hidden page.
  const beforeKeys = (await traceSince(page, 0)).length;
  await tapKey(page, 'E: Experte');
  await page.waitForTimeout(4500);
  await tapKey(page, '3');
  check('the on-screen keys answer the questions',
        await waitForTrace(page, beforeKeys, /^key 101$/, 5) && await waitForTrace(page, beforeKeys, /^key 51$/, 10));
  await page.evaluate(() => window.kavorimentas.audio().suspend());
  await page.waitForFunction(() => window.kavorimentas.audio().state === 'suspended', null, {timeout: 5000});
  await tapScreen(page, 600, 470, 480);  // a tap where nothing is to choose
  const resumed = await page.waitForFunction(() => window.kavorimentas.audio().state === 'running', null, {timeout: 5000})
    .then(() => true, () => false);
  const before = (await page.evaluate(() => window.kavorimentas.sound)).length;
  await tapKey(page, 'Ton an oder aus (Alt+S)');
  await page.waitForTimeout(500);
  const signal = (await page.evaluate(() => window.kavorimentas.sound)).slice(before).map((t) => t.hz);
  check('sound the browser suspended plays again after a tap', resumed && signal.includes(160), JSON.stringify(signal));
  const rests = await page.waitForFunction(() => window.kavorimentas.audio().state === 'suspended', null, {timeout: 9000})
    .then(() => true, () => false);
  const quiet = (await page.evaluate(() => window.kavorimentas.sound)).length;
  await tapKey(page, 'Ton an oder aus (Alt+S)');
  await page.waitForTimeout(500);
  const woken = await page.evaluate(() => window.kavorimentas.audio().state);
  const next = (await page.evaluate(() => window.kavorimentas.sound)).slice(quiet).map((t) => t.hz);
  check('after five seconds of silence the sound rests, and the next tone wakes it',
        rests && woken === 'running' && next.includes(300), `${rests} ${woken} ${JSON.stringify(next)}`);

  // A hidden page is muted: its tones are dropped, not kept for later; shown again, it sounds.
  const visibility = (state) => page.evaluate((value) => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => value});
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await visibility('hidden');
  const hiddenFrom = (await page.evaluate(() => window.kavorimentas.sound)).length;
  await tapKey(page, 'Ton an oder aus (Alt+S)');
  await page.waitForTimeout(500);
  const whileHidden = (await page.evaluate(() => window.kavorimentas.sound)).length - hiddenFrom;
  await visibility('visible');
  await tapKey(page, 'Ton an oder aus (Alt+S)');
  await page.waitForTimeout(500);
  const shownAgain = (await page.evaluate(() => window.kavorimentas.sound)).slice(hiddenFrom).map((t) => t.hz);
  check('a hidden page plays no tone, and sounds again when shown', whileHidden === 0 && shownAgain.includes(300),
        `${whileHidden} tones while hidden, then ${JSON.stringify(shownAgain)}`);

  // The expert match to its result, and N.
  check('an expert match is played to its result by taps on the board', await playByTaps(page, beforeKeys));
  const askedAgain = await screenDiffers(page, result, rowsMask(result, 416, 431), 60);
  check('the play-again question is asked again', askedAgain === null, askedAgain);
  await readTypedAhead(page, beforeKeys);
  await tapScreen(page, 350, 424, 480);  // "N)"
  check('a tap on N ends the program', await waitForTrace(page, runStart, /^exit 0$/, 10));
  const notice = await same('end');
  check('the closing notice is shown, with the hint to play again and the address as a link',
        notice.ok && await page.locator('#hint').isVisible() &&
        /^https?:/.test(await page.locator('#hint a').getAttribute('href')), notice.detail);

  const lastRun = (await traceSince(page, 0)).length;
  await page.touchscreen.tap(195, 200);
  const restarted = await same('title-first');
  await tapKey(page, 'Ende (Alt+E)');
  check('a tap starts a new run, and "Ende" ends it', restarted.ok && await waitForTrace(page, lastRun, /^exit 0$/, 10));

  await page.setViewportSize({width: 844, height: 390});
  await page.waitForTimeout(500);
  const wide = await page.locator('#view').boundingBox();
  const side = await page.locator('#controls').boundingBox();
  check('in landscape the whole picture is on the screen, the keys beside it',
        wide.y >= 0 && wide.y + wide.height <= 390 + 0.5 && side.x >= wide.x + wide.width - 0.5 && side.x + side.width <= 844 + 0.5,
        `${JSON.stringify(wide)} ${JSON.stringify(side)}`);
  check('no error on the phone\'s page', problems.length === 0, problems.join('; '));
  await context.close();
}

// The page loaded once with its service worker, then reloaded with the server gone.
async function offlineCheck({browser, servePage, siteDir, check, screenDiffers, shots}) {
  const {server, origin, served} = await servePage(siteDir);
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  const page = await context.newPage();
  await page.goto(`${origin}/`);
  // Asked by evaluate, which waits for the answers' promises (waitForFunction takes a promise
  // for a true answer).
  const until = async (question) => {
    for (const deadline = Date.now() + 30000; Date.now() < deadline; await page.waitForTimeout(200)) {
      if (await page.evaluate(question).catch(() => false)) return true;
    }
    return false;
  };
  // Controlled, and every file cached, before the server goes.
  const controlled = await until(async () => navigator.serviceWorker.controller !== null &&
    (await caches.keys()).length > 0 && (await (await caches.open((await caches.keys())[0])).keys()).length >= 8);
  const bytes = Object.values(served).reduce((sum, n) => sum + n, 0);
  // The page itself comes twice: once for the tab, once for its service worker, past the HTTP
  // cache. Debian 12's emscripten makes about 210 KiB of it, Debian 13's newer one about 260.
  check('the page and everything its service worker keeps take at most 280 KiB to transfer',
        bytes <= 280 * 1024, `${(bytes / 1024).toFixed(1)} KiB: ${JSON.stringify(served)}`);
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.reload();
  const ready = await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000})
    .then(() => true, () => false);
  let shown = 'the page did not load';
  if (ready) {
    await page.mouse.click(320, 240);
    shown = await screenDiffers(page, readPng(path.join(shots, 'title-first.png')), null, 10);
  }
  check('reloaded without a server, the page comes from its service worker and shows the title',
        controlled && ready && shown === null, String(shown));
  await context.close();
}

module.exports = {phoneChecks, offlineCheck};
