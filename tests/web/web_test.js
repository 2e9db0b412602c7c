// The browser test of the web page: the built page served on 127.0.0.1, opened in Debian's
// headless chromium and played with real key events. Screens that do not depend on the clock
// must equal the headless host's shots of the same screens pixel for pixel, and the web host's
// trace (its test mode) must have the headless trace's events.
//   node web_test.js PAGE_DIR BUILD_DIR WORK_DIR
// BUILD_DIR: the native build, with kavorimentas, final_shot and the picture files.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {readPng} = require('./png');
const {servePage} = require('./page_server');
const {launchChromium, openPage} = require('./chromium');
const {phoneChecks, offlineCheck} = require('./phone_test');
const {layoutChecks, tabletCheck, focusCheck} = require('./access_test');
const {pageRecordingCheck, windowRecordingCheck} = require('./session_test');
const {updateChecks, failedStartChecks} = require('./update_test');

const [pageDir, buildDir, workDir] = process.argv.slice(2);
const binary = path.join(buildDir, 'kavorimentas');
const walk = fs.readFileSync(path.join(__dirname, 'walk.txt'), 'utf8');

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) {
    passed += 1;
    console.log(`ok   ${name}`);
  } else {
    failed += 1;
    console.log(`FAIL ${name}${detail ? `: ${detail}` : ''}`);
  }
}

// The headless host's run of a script: its shots and its trace.
function headlessRun(name, script) {
  const dir = path.join(workDir, name);
  fs.mkdirSync(dir, {recursive: true});
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  execFileSync(binary, ['--headless', '--script', path.join(dir, 'script.txt'), '--shots', dir,
                        '--trace', path.join(dir, 'trace.txt')], {stdio: ['ignore', 'ignore', 'inherit']});
  // The screen the run ends with (the closing notice), which the script cannot shoot.
  execFileSync(path.join(buildDir, 'final_shot'), [path.join(dir, 'script.txt'), buildDir, path.join(dir, 'end.png')],
               {stdio: ['ignore', 'ignore', 'inherit']});
  return {dir, trace: fs.readFileSync(path.join(dir, 'trace.txt'), 'utf8').split('\n').filter(Boolean)};
}

// Bands of rows whose colours come from the random generator, whose state depends on how long
// the pages ran: the information page's name has a random colour for each letter.
const randomRows = {information: [79, 118]};

// A trace line without its time stamp, and a tone without its start on the run's own clock.
function traceEvent(line) {
  const event = line.replace(/^[0-9.]+ /, '');
  return event.startsWith('tone ') ? event.split(' ').slice(0, 3).join(' ') : event;
}

// The German layout's keys that Playwright's US keyboard cannot type, sent through the DevTools
// protocol as a German keyboard sends them.
const germanKeys = {
  'ä': {code: 'Quote', vk: 222}, 'Ä': {code: 'Quote', vk: 222, shift: true},
  'ö': {code: 'Semicolon', vk: 192}, 'ü': {code: 'BracketLeft', vk: 186}, 'ß': {code: 'Minus', vk: 219},
};
const namedKeys = {enter: 'Enter', right: 'ArrowRight', left: 'ArrowLeft', esc: 'Escape', space: 'Space'};

async function pressKey(session, key) {
  const german = germanKeys[key];
  if (german) {
    const common = {code: german.code, key, windowsVirtualKeyCode: german.vk, modifiers: german.shift ? 8 : 0};
    await session.cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', text: key, unmodifiedText: key, ...common});
    await session.cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
    return;
  }
  const parts = key.split('+');
  const last = parts.pop();
  const name = namedKeys[last] || last;
  const modifiers = parts.map((part) => ({alt: 'Alt', ctrl: 'Control', shift: 'Shift'})[part]);
  await session.page.keyboard.press([...modifiers, name].join('+'));
}

// Puts a reference picture (and the pixels to compare, null for all) into the page once; then
// counts the canvas pixels that differ from it, until none do or time is up.
async function screenDiffers(page, picture, mask, seconds = 8) {
  const rgb = Buffer.alloc(picture.pixels.length * 3);
  picture.pixels.forEach((p, i) => rgb.writeUIntBE(p, i * 3, 3));
  await page.evaluate(([expected, width, height, wanted]) => {
    const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    window.testReference = {rgb: bytes(expected), width, height, mask: wanted ? bytes(wanted) : null};
  }, [rgb.toString('base64'), picture.width, picture.height, mask ? Buffer.from(mask).toString('base64') : null]);
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const wrong = await page.evaluate(() => {
      const reference = window.testReference;
      const canvas = document.getElementById('screen');
      if (canvas.width !== reference.width || canvas.height !== reference.height) {
        return `canvas ${canvas.width}x${canvas.height}, shot ${reference.width}x${reference.height}`;
      }
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      const box = [reference.width, reference.height, -1, -1];
      for (let i = 0; i < reference.width * reference.height; ++i) {
        if (reference.mask && !reference.mask[i]) continue;
        if (data[i * 4] !== reference.rgb[i * 3] || data[i * 4 + 1] !== reference.rgb[i * 3 + 1] ||
            data[i * 4 + 2] !== reference.rgb[i * 3 + 2]) {
          ++count;
          const x = i % reference.width, y = Math.floor(i / reference.width);
          box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
          box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
        }
      }
      return count === 0 ? 0 : `${count} pixels differ, within x ${box[0]}-${box[2]}, y ${box[1]}-${box[3]}`;
    });
    if (wrong === 0 || Date.now() > deadline) return wrong === 0 ? null : wrong;
    await page.waitForTimeout(100);
  }
}

// The pixels that all shots of a group share, outside the rows of random colours.
function commonMask(pictures, [top, bottom] = [-1, -1]) {
  const width = pictures[0].width;
  return Uint8Array.from(pictures[0].pixels, (p, i) => {
    const y = Math.floor(i / width);
    return (y < top || y > bottom) && pictures.every((other) => other.pixels[i] === p) ? 1 : 0;
  });
}

async function traceSince(page, start) {
  return (await page.evaluate(() => window.kavorimentas.trace)).slice(start);
}

async function waitForTrace(page, start, wanted, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const found = (await traceSince(page, start)).some((line) => wanted.test(traceEvent(line)));
    if (found || Date.now() > deadline) return found;
    await page.waitForTimeout(200);
  }
}

// Plays the walk in the browser, comparing each shot as it comes.
async function playWalk(session, shotsDir) {
  const lines = walk.split('\n').map((line) => line.replace(/(^|\s)#.*$/, '').trim()).filter(Boolean);
  const groups = {};
  for (const line of lines) {
    const [command, name] = line.split(/\s+/);
    const group = command === 'shot' && name.match(/^(.*)-\d+$/);
    if (group) (groups[group[1]] = groups[group[1]] || []).push(name);
  }
  const compared = new Set();
  for (const line of lines) {
    const [command, argument] = line.split(/\s+/);
    if (command === 'wait') await session.page.waitForTimeout(Number(argument) * 1000);
    if (command === 'press') await pressKey(session, argument);
    if (command !== 'shot') continue;
    const group = argument.match(/^(.*)-\d+$/);
    const members = group ? groups[group[1]] : [argument];
    if (compared.has(members[0])) continue;
    compared.add(members[0]);
    const pictures = members.map((name) => readPng(path.join(shotsDir, `${name}.png`)));
    const mask = members.length > 1 ? commonMask(pictures, randomRows[group[1]]) : null;
    const what = group ? `${group[1]} (the ${mask.reduce((a, b) => a + b, 0)} pixels its ${members.length} shots share)` : argument;
    check(`screen ${what} equals the headless shot`, (await screenDiffers(session.page, pictures[0], mask)) === null,
          await screenDiffers(session.page, pictures[0], mask, 0));
  }
}

// The result of a match: press the cells in turn until the result's melody has sounded.
async function playMatch(session, start) {
  await pressKey(session, 'a');
  await session.page.waitForTimeout(5000);
  await pressKey(session, '3');
  const deadline = Date.now() + 240 * 1000;
  for (let cell = 0; Date.now() < deadline; cell = (cell + 1) % 9) {
    if ((await traceSince(session.page, start)).some((line) => traceEvent(line).startsWith('melody'))) return true;
    await pressKey(session, '519372846'[cell]);
    await session.page.waitForTimeout(150);
  }
  return false;
}

function matchScript() {
  let script = 'wait 1\npress right\nwait 0.3\npress right\nwait 0.3\npress enter\nwait 6\npress a\nwait 5\npress 3\nwait 6\n';
  for (let move = 0; move < 15; ++move) script += [...'519372846'].map((c) => `press ${c}\n`).join('') + 'wait 5\n';
  return script + 'wait 25\nshot result\n';
}

// Keys the game has no use for stay the browser's; the game's are kept from it. Sent as held
// (repeated) keys while the page waits for its start, which they must not give.
async function shortcutChecks(page) {
  const prevented = await page.evaluate(() => {
    const keys = [
      ['F5', {}], ['F12', {}], ['KeyR', {ctrlKey: true}], ['Equal', {ctrlKey: true}], ['KeyF', {metaKey: true}],
      ['ArrowLeft', {altKey: true}], ['Tab', {}], ['KeyE', {altKey: true}], ['KeyS', {altKey: true}], ['ArrowLeft', {}],
      ['KeyA', {}], ['Digit5', {}], ['Numpad5', {}],
    ];
    return keys.map(([code, extra]) => {
      const event = new KeyboardEvent('keydown', {code, key: code, cancelable: true, bubbles: true, repeat: true, ...extra});
      window.dispatchEvent(event);
      return `${Object.keys(extra).join('+')}${extra.ctrlKey || extra.metaKey || extra.altKey ? '+' : ''}${code}:${event.defaultPrevented}`;
    });
  });
  const passed = prevented.slice(0, 7).every((entry) => entry.endsWith(':false'));
  const kept = prevented.slice(7).every((entry) => entry.endsWith(':true'));
  check('browser shortcuts (F5, F12, Ctrl, Command, Alt+Left) and Tab pass through, the game\'s keys do not',
        passed && kept, prevented.join(' '));
  check('held keys do not start a run', (await page.evaluate(() => window.kavorimentas.waiting)) === true);
}

async function keyEvent(session, type, code, key, vk, modifiers, autoRepeat = false) {
  await session.cdp.send('Input.dispatchKeyEvent', {type, code, key, windowsVirtualKeyCode: vk, modifiers, autoRepeat,
                                                      ...(type === 'keyDown' && key.length === 1 ? {text: key} : {})});
}

// A held Alt+E (its keydowns repeated) ends the run once and starts nothing after it.
async function heldKeyCheck(session) {
  const {page} = session;
  const runs = await page.evaluate(() => window.kavorimentas.runs);
  await pressKey(session, 'space');
  await page.waitForTimeout(1500);
  const start = (await traceSince(page, 0)).length;
  await keyEvent(session, 'keyDown', 'AltLeft', 'Alt', 18, 1);
  await keyEvent(session, 'keyDown', 'KeyE', 'e', 69, 1);
  for (let i = 0; i < 8; ++i) {
    await page.waitForTimeout(100);
    await keyEvent(session, 'keyDown', 'KeyE', 'e', 69, 1, true);
  }
  await keyEvent(session, 'keyUp', 'KeyE', 'e', 69, 1);
  await keyEvent(session, 'keyUp', 'AltLeft', 'Alt', 18, 0);
  await page.waitForTimeout(800);
  const exits = (await traceSince(page, start)).filter((line) => traceEvent(line).startsWith('exit')).length;
  const after = await page.evaluate(() => ({runs: window.kavorimentas.runs, waiting: window.kavorimentas.waiting,
                                            hint: !document.getElementById('hint').hidden}));
  check('a held Alt+E ends the run once and starts no other; the hint to play again shows',
        exits === 1 && after.runs === runs + 1 && after.waiting && after.hint, `${exits} exits, ${JSON.stringify(after)}`);
}

// The keypad as the browser reports it with its Num Lock on (digits for its key values), and a
// Num Lock pressed in the page: the digits set stones, and Alt+E still ends the program.
async function numLockCheck(session) {
  const {page} = session;
  await keyEvent(session, 'keyDown', 'NumLock', 'NumLock', 144, 0);  // the start
  await keyEvent(session, 'keyUp', 'NumLock', 'NumLock', 144, 0);
  await page.waitForTimeout(1500);
  const start = (await traceSince(page, 0)).length;
  for (const key of ['right', 'right', 'enter']) {
    await pressKey(session, key);
    await page.waitForTimeout(300);
  }
  await page.waitForTimeout(5000);
  await pressKey(session, 'a');
  await page.waitForTimeout(4500);
  const keypad = async (digit) => {
    await keyEvent(session, 'keyDown', `Numpad${digit}`, digit, 96 + Number(digit), 0);
    await keyEvent(session, 'keyUp', `Numpad${digit}`, digit, 96 + Number(digit), 0);
  };
  await keyEvent(session, 'keyDown', 'NumLock', 'NumLock', 144, 0);
  await keyEvent(session, 'keyUp', 'NumLock', 'NumLock', 144, 0);
  await keypad('3');
  await page.waitForTimeout(3000);
  const stoneSet = async () => page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    for (let cell = 0; cell < 9; ++cell) {
      const i = ((100 + 100 * Math.floor(cell / 3)) * 640 + 100 + 100 * (cell % 3)) * 4;
      if (data[i] === 0 && data[i + 1] === 0xAA && data[i + 2] === 0) return true;
    }
    return false;
  });
  let stone = false;
  for (let i = 0; i < 18 && !stone; ++i) {
    await keypad('519372846'[i % 9]);
    await page.waitForTimeout(400);
    stone = await stoneSet();
  }
  const games = (await traceSince(page, start)).some((line) => traceEvent(line) === 'key 51');
  check('with Num Lock pressed in the page, keypad digits answer and set stones', games && stone);
  await keyEvent(session, 'keyDown', 'NumLock', 'NumLock', 144, 0);
  await keyEvent(session, 'keyUp', 'NumLock', 'NumLock', 144, 0);
  await pressKey(session, 'alt+e');
  check('... and Alt+E still ends the program', await waitForTrace(page, start, /^exit 0$/, 10));
}

async function main() {
  const walkRun = headlessRun('walk', walk);
  const matchRun = headlessRun('match', matchScript());
  const {server, origin} = await servePage(pageDir);
  const browser = await launchChromium();
  try {
    const {page, requests, problems} = await openPage(browser, `${origin}/?test`, {width: 1400, height: 1000});
    const session = {page, cdp: await page.context().newCDPSession(page)};
    check('the page asks for a click, a tap or a key', /klicken, tippen oder eine Taste/.test(await page.textContent('#prompt')));
    await shortcutChecks(page);
    await page.evaluate(() => {
      window.testKeys = [];
      window.addEventListener('keydown', (e) => window.testKeys.push({code: e.code, alt: e.altKey, prevented: e.defaultPrevented}));
    });

    // The walk, compared shot by shot and event by event.
    await page.mouse.click(700, 500);
    await pressKey(session, 'F11');
    await playWalk(session, walkRun.dir);
    const webEvents = (await traceSince(page, 0)).map(traceEvent);
    const headlessEvents = walkRun.trace.map(traceEvent);
    const first = webEvents.findIndex((event, i) => event !== headlessEvents[i]);
    check('the trace has the headless run\'s events (tones, melodies, silence, keys, modes, palettes)',
          first < 0 && webEvents.length === headlessEvents.length,
          `first difference at event ${first}: web "${webEvents[first]}", headless "${headlessEvents[first]}"`);
    check('the sound signals of Alt+S off and on are in the trace',
          ['tone 160', 'tone 80', 'tone 40', 'tone 300', 'tone 400', 'tone 500'].every((t) => webEvents.some((e) => e.startsWith(`${t} `))));
    check('ä, ö, ü, ß and Ä reach the game as their code page 437 characters',
          ['key 132', 'key 148', 'key 129', 'key 225', 'key 142'].every((k) => webEvents.includes(k)));

    // Alt+S off: 160, 80 and 40 Hz for 0.8, 1 and 0.5 clock ticks, each after the one before
    // (the program waits for each tone's end before it starts the next, a moment late).
    const sound = await page.evaluate(() => window.kavorimentas.sound);
    const off = sound.findIndex((t, i) => t.hz === 160 && sound[i + 1] && sound[i + 1].hz === 80);
    const signal = off < 0 ? [] : sound.slice(off, off + 3);
    const lengths = [0.8, 1, 0.5].map((ticks) => ticks / 18.2);
    check('the tones are scheduled on the audio clock at their lengths, one after the other',
          signal.length === 3 && signal[2].hz === 40 &&
          signal.every((t, i) => Math.abs(t.end - t.start - lengths[i]) < 0.001) &&
          signal.slice(1).every((t, i) => t.start - signal[i].end >= -1e-6 && t.start - signal[i].end < 0.1),
          JSON.stringify(signal));

    const keys = await page.evaluate(() => window.testKeys);
    check('F11 is left to the browser', keys.some((k) => k.code === 'F11' && !k.prevented));
    check('Alt+E, Alt+S and the game\'s keys are kept from the browser',
          keys.filter((k) => k.code !== 'F11').every((k) => k.prevented) &&
          keys.some((k) => k.code === 'KeyE' && k.alt) && keys.some((k) => k.code === 'KeyS' && k.alt));

    const box = await page.locator('#view').boundingBox();
    // The page's own buttons take a column of 60 CSS pixels at the right.
    check('the screen fills the 4:3 area at a whole multiple of 640x480 (1280x960 in 1340x1000)',
          box.x === 30 && box.y === 20 && box.width === 1280 && box.height === 960, JSON.stringify(box));
    // Sharp as in the window: the view is the area's own 1280x960 device pixels, which the browser
    // shows as they are. A view pixel that lies within one of the text screen's 640x400 pixels is
    // that pixel; one across the seam of two differs from them at most by lying between them.
    const shownSharp = await page.evaluate(() => {
      const screen = document.getElementById('screen');
      const view = document.getElementById('view');
      const source = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
      const shown = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
      // The first and last screen pixel that view pixel i covers, across or down.
      const covered = (i, size, over) => [Math.floor(i * size / over), Math.ceil((i + 1) * size / over) - 1];
      let wrong = 0, seams = 0;
      for (let y = 0; y < view.height; ++y) {
        const [top, bottom] = covered(y, screen.height, view.height);
        for (let x = 0; x < view.width; ++x) {
          const [left, right] = covered(x, screen.width, view.width);
          const to = (y * view.width + x) * 4;
          if (top !== bottom || left !== right) ++seams;
          for (let c = 0; c < 4; ++c) {
            let low = 255, high = 0;
            for (const sy of [top, bottom]) {
              for (const sx of [left, right]) {
                const value = c === 3 ? 255 : source[(sy * screen.width + sx) * 4 + c];
                low = Math.min(low, value);
                high = Math.max(high, value);
              }
            }
            wrong += shown[to + c] < low || shown[to + c] > high ? 1 : 0;
          }
        }
      }
      return {width: view.width, height: view.height, seams, wrong};
    });
    check('the view is its area\'s own size, each pixel of the screen sharp in it',
          shownSharp.width === 1280 && shownSharp.height === 960 && shownSharp.seams > 0 && shownSharp.wrong === 0,
          JSON.stringify(shownSharp));

    // A key after the closing notice starts a new run: a match to its result, the play-again
    // question, and "N" for the end.
    const secondRun = (await traceSince(page, 0)).length;
    await pressKey(session, 'space');
    await page.waitForTimeout(1000);
    check('a key after the end starts a new run at the title',
          (await page.evaluate(() => window.kavorimentas.runs)) === 2 &&
          (await screenDiffers(page, readPng(path.join(walkRun.dir, 'title-first.png')), null)) === null);
    for (const key of ['right', 'right', 'enter']) {
      await pressKey(session, key);
      await page.waitForTimeout(300);
    }
    check('START shows the game screen before the first stone',
          (await screenDiffers(page, readPng(path.join(walkRun.dir, 'level-question.png')), null)) === null);
    check('a match is played to its result screen', await playMatch(session, secondRun));
    const result = readPng(path.join(matchRun.dir, 'result.png'));
    const questionRow = Uint8Array.from(result.pixels, (p, i) => (Math.floor(i / result.width) >= 416 && Math.floor(i / result.width) < 432 ? 1 : 0));
    check('the play-again question is asked', (await screenDiffers(page, result, questionRow, 60)) === null,
          await screenDiffers(page, result, questionRow, 0));
    // The digits typed while the match ended wait in the keyboard buffer (15 places, as on the
    // PC) until the melody has played and the question reads them; an "N" typed before that
    // finds the buffer full and is lost, so it waits until they have been read.
    const melodyAt = (await traceSince(page, 0)).findIndex((line, i) => i >= secondRun && traceEvent(line).startsWith('melody'));
    await waitForTrace(page, melodyAt, /^key /, 30);
    await page.waitForTimeout(300);
    await pressKey(session, 'n');
    check('"N" ends the program', await waitForTrace(page, secondRun, /^exit 0$/, 10),
          (await traceSince(page, secondRun)).slice(-12).join(' | '));
    check('"N" leaves the closing notice on the screen',
          (await screenDiffers(page, readPng(path.join(walkRun.dir, 'end.png')), null)) === null);

    await page.setViewportSize({width: 1000, height: 600});
    await page.waitForTimeout(500);
    const resized = await page.locator('#view').boundingBox();
    check('a resized page keeps the screen in its 4:3 area, also after the end (800x600 in 940x600)',
          resized.x === 70 && resized.y === 0 && resized.width === 800 && resized.height === 600, JSON.stringify(resized));

    await heldKeyCheck(session);
    await numLockCheck(session);

    const own = new Set(['/', ...fs.readdirSync(pageDir).map((name) => `/${name}`)]);
    const foreign = requests.filter((url) => !url.startsWith(origin) || !own.has(new URL(url).pathname));
    check('the page asks for its own files only', foreign.length === 0, foreign.join(', '));
    check('no error on the page', problems.length === 0, problems.join('; '));

    // On a screen of two device pixels to the CSS pixel the area is measured in device pixels:
    // 1280x1000 of them (the stage beside the buttons) hold 1280x960, 640x480 CSS pixels.
    const sharpContext = await browser.newContext({viewport: {width: 700, height: 500}, deviceScaleFactor: 2});
    const sharp = await sharpContext.newPage();
    await sharp.goto(`${origin}/`);
    await sharp.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
    await sharp.mouse.click(350, 250);
    await sharp.waitForFunction(() => window.kavorimentas.frames > 0, null, {timeout: 30000});
    const dense = await sharp.locator('#view').boundingBox();
    const denseView = await sharp.evaluate(() => [document.getElementById('view').width, document.getElementById('view').height]);
    check('on a dense screen the area is a whole multiple of 640x480 device pixels, the view as large',
          dense.x === 0 && dense.y === 10 && dense.width === 640 && dense.height === 480 &&
          denseView[0] === 1280 && denseView[1] === 960, JSON.stringify([dense, denseView]));
    await sharpContext.close();

    const asFile = await browser.newPage();
    await asFile.goto(`file://${path.resolve(pageDir, 'index.html')}`);
    check('a page opened as a file says that it needs a web server',
          /braucht einen Webserver/.test(await asFile.textContent('#prompt')));

    const helpers = {browser, origin, check, screenDiffers, traceSince, traceEvent, waitForTrace, shots: walkRun.dir};
    fs.copyFileSync(path.join(matchRun.dir, 'result.png'), path.join(walkRun.dir, 'result.png'));
    await phoneChecks(helpers);
    await offlineCheck({...helpers, servePage, siteDir: pageDir});
    await layoutChecks(helpers);
    await tabletCheck(helpers);
    await focusCheck(helpers);
    await pageRecordingCheck({...helpers, binary, workDir});
    await windowRecordingCheck({...helpers, binary, workDir});
    await updateChecks({...helpers, pageDir: path.join(path.dirname(pageDir), 'page'), siteDir: pageDir, workDir});
    await failedStartChecks(helpers);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
