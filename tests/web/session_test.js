// Sessions recorded and replayed in the page: a match recorded in the page and saved as a file
// replays headless (the native program) exactly, event for event and screen for screen; a
// recording made by the window (window.rec, made by make_window_recording.sh, its F12 shots in
// it) replays in the page, opened from the file picker or dropped on the page, to the headless
// replay's shots.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {readPng} = require('./png');

const windowRecording = path.join(__dirname, 'window.rec');

function replayHeadless(binary, recording, dir, points = []) {
  fs.mkdirSync(dir, {recursive: true});
  const args = ['--headless', '--replay', recording, '--shots', dir, '--trace', path.join(dir, 'trace.txt')];
  for (const point of points) args.push('--shot-at', point);
  let status = 0;
  let stderr = '';
  try {
    execFileSync(binary, args, {stdio: ['ignore', 'ignore', 'pipe']});
  } catch (error) {
    status = error.status;
    stderr = String(error.stderr);
  }
  const trace = fs.readFileSync(path.join(dir, 'trace.txt'), 'utf8').split('\n').filter(Boolean);
  return {status, stderr, trace};
}

const event = (line) => line.replace(/^[0-9.]+ /, '');

// The canvas as the 0xRRGGBB pixels readPng gives.
async function canvasPixels(page) {
  const rgba = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 32768) text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
    return {width: canvas.width, height: canvas.height, data: btoa(text)};
  });
  return fromRgba(rgba.width, rgba.height, Buffer.from(rgba.data, 'base64'));
}

function fromRgba(width, height, bytes) {
  const pixels = [];
  for (let i = 0; i < width * height; ++i) pixels.push((bytes[i * 4] << 16) | (bytes[i * 4 + 1] << 8) | bytes[i * 4 + 2]);
  return {width, height, pixels};
}

function differs(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `${a.width}x${a.height} against ${b.width}x${b.height}`;
  const wrong = a.pixels.filter((p, i) => p !== b.pixels[i]).length;
  return wrong === 0 ? null : `${wrong} pixels differ`;
}

async function openPage(browser, origin) {
  const context = await browser.newContext({viewport: {width: 1000, height: 750}, acceptDownloads: true});
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${origin}/?test&nosw`);
  await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
  return {context, page, problems};
}

// A match at the beginner level recorded in the page, saved through the dialog's download, and
// replayed headless: the replay must end as the session did, with the page's events, and its
// shots as each key reached the game must be the page's screens then.
async function pageRecordingCheck({browser, origin, check, binary, workDir}) {
  const {context, page} = await openPage(browser, origin);
  await page.click('#session');
  await page.check('#record');
  await page.click('#session-close');
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.kavorimentas.frames > 0, null, {timeout: 30000});
  await page.waitForTimeout(1000);
  let keys = 0;
  const screens = {};
  const press = async (key, wait, shoot) => {
    if (shoot) screens[keys + 1] = await canvasPixels(page);
    keys += 1;
    await page.keyboard.press(key);
    await page.waitForTimeout(wait);
  };
  const melody = () => page.evaluate(() => window.kavorimentas.trace.some((line) => / melody/.test(line)));
  await press('ArrowRight', 300, true);
  await press('ArrowRight', 300);
  await press('Enter', 5500);
  await press('a', 5000, true);
  await press('3', 5000);
  for (let i = 0; i < 150 && !(await melody()); ++i) await press('519372846'[i % 9], 150);
  // The digits typed ahead are read by the play-again question, after the melody.
  await page.waitForFunction(() => {
    const trace = window.kavorimentas.trace;
    const melody = trace.findIndex((line) => / melody/.test(line));
    return melody >= 0 && trace.slice(melody).some((line) => / key /.test(` ${line.replace(/^[0-9.]+ /, '')} `));
  }, null, {timeout: 60000}).catch(() => {});
  await page.waitForTimeout(2500);
  await press('n', 1500, true);
  const ended = await page.evaluate(() => window.kavorimentas.waiting);
  await page.click('#session');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#session-save')]);
  const file = path.join(workDir, 'page.rec');
  await download.saveAs(file);
  const name = download.suggestedFilename();
  await page.click('#session-close');
  const pageEvents = (await page.evaluate(() => window.kavorimentas.trace)).map(event);
  await context.close();

  const points = Object.keys(screens).map((n) => `key:${n}`);
  const replay = replayHeadless(binary, file, path.join(workDir, 'page-replay'), points);
  check(`a match recorded in the page (${keys} keys) is saved as ${name}`,
        ended && /^kavorimentas-\d{8}-\d{6}\.rec$/.test(name) && fs.readFileSync(file, 'utf8').endsWith('end 0\n'));
  check('the page\'s recording replays headless to its end', replay.status === 0, replay.stderr);
  const replayEvents = replay.trace.map(event);
  const first = replayEvents.findIndex((e, i) => e !== pageEvents[i]);
  check('the headless replay has the page\'s events, byte for byte',
        first < 0 && replayEvents.length === pageEvents.length,
        `first difference at event ${first}: page "${pageEvents[first]}", replay "${replayEvents[first]}"`);
  for (const [n, screen] of Object.entries(screens)) {
    const wrong = differs(readPng(path.join(workDir, 'page-replay', `key-${n}.png`)), screen);
    check(`the replay's screen as key ${n} came is the page's`, wrong === null, wrong);
  }
}

async function replayEnded(page, count, seconds) {
  return page.waitForFunction((n) => window.kavorimentas.replays.length >= n && window.kavorimentas.waiting,
                              count, {timeout: seconds * 1000}).then(() => true, () => false);
}

async function shotsMatch(page, dir) {
  const shots = await page.evaluate(() => Object.fromEntries(Object.entries(window.kavorimentas.shots).map(([name, shot]) => {
    let text = '';
    for (let i = 0; i < shot.rgba.length; i += 32768) text += String.fromCharCode.apply(null, shot.rgba.subarray(i, i + 32768));
    return [name, {width: shot.width, height: shot.height, data: btoa(text)}];
  })));
  const names = fs.readdirSync(dir).filter((name) => name.endsWith('.png')).map((name) => name.slice(0, -4));
  const wrong = names.map((name) => {
    const shot = shots[name];
    if (!shot) return `${name}: not taken`;
    const found = differs(readPng(path.join(dir, `${name}.png`)), fromRgba(shot.width, shot.height, Buffer.from(shot.data, 'base64')));
    return found && `${name}: ${found}`;
  }).filter(Boolean);
  return {names, wrong};
}

async function windowRecordingCheck({browser, origin, check, binary, workDir}) {
  const dir = path.join(workDir, 'window-replay');
  const headless = replayHeadless(binary, windowRecording, dir);
  check('the window\'s recording replays headless', headless.status === 0, headless.stderr);
  const {context, page, problems} = await openPage(browser, origin);

  // From the file picker, at the recording's own pace.
  const started = Date.now();
  await page.setInputFiles('#session-file', windowRecording);
  const ended = await replayEnded(page, 1, 90);
  const took = (Date.now() - started) / 1000;
  const replays = await page.evaluate(() => window.kavorimentas.replays);
  const lastTime = Number(fs.readFileSync(windowRecording, 'utf8').split('\n').filter((l) => l.startsWith('now ')).pop().slice(4));
  check(`the window's recording replays in the page to its end, as long as it was played (${took.toFixed(1)} s of ${lastTime.toFixed(1)} s)`,
        ended && replays[0].status === 0 && took > lastTime - 1, JSON.stringify(replays));
  const shots = await shotsMatch(page, dir);
  check(`its screens in the page are the headless replay's (${shots.names.join(', ')})`,
        shots.names.length >= 2 && shots.wrong.length === 0, shots.wrong.join('; '));
  const pageEvents = (await page.evaluate(() => window.kavorimentas.trace)).map(event);
  const headlessEvents = headless.trace.map(event);
  check('its events in the page are the headless replay\'s',
        pageEvents.length === headlessEvents.length && pageEvents.every((e, i) => e === headlessEvents[i]));
  check('the page says that the replay has ended',
        /Wiedergabe ist zu Ende/.test(await page.textContent('#hint')));

  // Dropped on the page, and hurried by Esc; then a file that is no recording.
  const drop = async (name, text) => {
    const transfer = await page.evaluateHandle(([fileName, content]) => {
      const data = new DataTransfer();
      data.items.add(new File([content], fileName, {type: 'text/plain'}));
      return data;
    }, [name, text]);
    await page.dispatchEvent('#stage', 'drop', {dataTransfer: transfer});
  };
  await page.evaluate(() => { window.kavorimentas.shots = {}; });
  const hurried = Date.now();
  await drop('window.rec', fs.readFileSync(windowRecording, 'utf8'));
  await page.waitForTimeout(1500);
  await page.keyboard.press('Escape');
  const fast = await replayEnded(page, 2, 60);
  const again = await shotsMatch(page, dir);
  check('dropped on the page it replays again, Esc skipping its pauses, to the same screens',
        fast && (Date.now() - hurried) / 1000 < lastTime - 5 && again.wrong.length === 0 &&
        (await page.evaluate(() => window.kavorimentas.replays[1].status)) === 0, again.wrong.join('; '));
  await drop('notes.txt', 'kein Spiel\n');
  const refused = await replayEnded(page, 3, 10);
  const told = await page.textContent('#hint');
  check('a file that is no recording is refused with a message, and the page goes on',
        refused && (await page.evaluate(() => window.kavorimentas.replays[2].status)) === 1 &&
        /lässt sich nicht abspielen/.test(told), told);
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => !window.kavorimentas.waiting, null, {timeout: 10000});
  await drop('window.rec', fs.readFileSync(windowRecording, 'utf8'));
  const during = await page.evaluate(() => ({open: document.getElementById('session-dialog').open,
                                             said: document.getElementById('session-state').textContent,
                                             replays: window.kavorimentas.replays.length, waiting: window.kavorimentas.waiting}));
  check('a recording dropped during a run is refused in the dialog, and the run goes on',
        during.open && /erst abspielen/.test(during.said) && during.replays === 3 && !during.waiting, JSON.stringify(during));
  check('no error on the page of the replays', problems.length === 0, problems.join('; '));
  await context.close();
}

module.exports = {pageRecordingCheck, windowRecordingCheck};
