// The page for every player: no axe violation on a phone and on a desktop; in every layout the
// on-screen keys large enough to tap, the page's own buttons beside the picture and never over
// it; every control reachable by Tab with a visible focus; the start prompt read out once; and
// on a tablet the on-screen keys back at the next touch after its keyboard was used.
'use strict';
const fs = require('fs');

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// Every rule of axe, the one that the accessible name holds the visible text included.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({content: axeSource});
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {rules: {'label-content-name-mismatch': {enabled: true}}});
    return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  });
}

async function openAt(browser, origin, layout) {
  const context = await browser.newContext({viewport: {width: layout.width, height: layout.height},
                                            hasTouch: layout.touch, isMobile: layout.touch});
  const page = await context.newPage();
  await page.goto(`${origin}/?test&nosw`);
  await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
  return {context, page};
}

async function start(page, layout) {
  if (layout.touch) {
    await page.touchscreen.tap(layout.width / 4, layout.height / 4);
  } else {
    await page.mouse.click(layout.width / 4, layout.height / 4);
  }
  await page.waitForFunction(() => window.kavorimentas.frames > 0, null, {timeout: 30000});
  await page.waitForTimeout(500);
}

// The picture, the page's buttons shown, and which of them are too small or over the picture.
async function measure(page) {
  return page.evaluate(() => {
    const view = document.getElementById('view').getBoundingClientRect();
    const shown = Array.from(document.querySelectorAll('#controls button'))
      .map((button) => ({name: button.getAttribute('aria-label') || button.textContent.trim(), box: button.getBoundingClientRect()}))
      .filter((b) => b.box.width > 0 && b.box.height > 0);
    const over = (b) => b.left < view.right - 0.5 && b.right > view.left + 0.5 && b.top < view.bottom - 0.5 && b.bottom > view.top + 0.5;
    return {
      view: {x: view.x, y: view.y, right: view.right, bottom: view.bottom, width: view.width},
      buttons: shown.length,
      small: shown.filter((b) => b.box.width < 48 || b.box.height < 48).map((b) => `${b.name} ${b.box.width}x${b.box.height}`),
      over: shown.filter((b) => over(b.box)).map((b) => b.name),
      outside: shown.filter((b) => b.box.right > innerWidth + 0.5 || b.box.bottom > innerHeight + 0.5).map((b) => b.name),
    };
  });
}

const layouts = [
  {name: 'a 390x844 phone', width: 390, height: 844, touch: true, axe: true},
  {name: 'a 390x844 phone in landscape', width: 844, height: 390, touch: true},
  {name: 'a 360x640 phone', width: 360, height: 640, touch: true},
  {name: 'a 360x640 phone in landscape', width: 640, height: 360, touch: true},
  {name: 'a 768x1024 tablet', width: 768, height: 1024, touch: true},
  {name: 'a 1280x800 desktop', width: 1280, height: 800, touch: false, axe: true},
];

async function layoutChecks({browser, origin, check}) {
  for (const layout of layouts) {
    const {context, page} = await openAt(browser, origin, layout);
    if (layout.axe) {
      const waiting = await axeViolations(page);
      check(`axe finds nothing on ${layout.name} waiting for its start`, waiting.length === 0, waiting.join('; '));
    }
    await start(page, layout);
    const shown = await measure(page);
    const whole = shown.view.x >= -0.5 && shown.view.y >= -0.5 && shown.view.right <= layout.width + 0.5 &&
                  shown.view.bottom <= layout.height + 0.5;
    check(`on ${layout.name} the whole picture shows, every button at least 48 CSS pixels and none over it`,
          whole && shown.buttons === (layout.touch ? 20 : 2) && shown.small.length === 0 && shown.over.length === 0 &&
          shown.outside.length === 0, JSON.stringify(shown));
    if (layout.axe) {
      const playing = await axeViolations(page);
      check(`axe finds nothing on ${layout.name} during a run`, playing.length === 0, playing.join('; '));
      await page.click('#session');
      const dialog = await axeViolations(page);
      check(`axe finds nothing on ${layout.name} in the recording dialog`, dialog.length === 0, dialog.join('; '));
      await page.click('#session-close');
    }
    if (layout.name === 'a 390x844 phone') {
      const prompts = await page.evaluate(() => Array.from(document.querySelectorAll('#live p'))
        .filter((line) => /um Kavorimentas zu starten/.test(line.textContent)).length);
      check('on a touch screen the start prompt is read out once', prompts === 1, `read out ${prompts} times`);
      const enter = await page.getByRole('button', {name: 'Enter', exact: true}).count();
      check('the on-screen Enter key is named by its text', enter === 1);
    }
    await context.close();
  }
}

// A tablet whose keyboard was used hides its on-screen keys; the next touch brings them back.
async function tabletCheck({browser, origin, check}) {
  const layout = layouts.find((l) => l.name === 'a 768x1024 tablet');
  const {context, page} = await openAt(browser, origin, layout);
  await start(page, layout);
  const keys = () => page.evaluate(() => document.getElementById('controls').classList.contains('keys'));
  const before = await keys();
  await page.keyboard.press('ArrowRight');
  await page.waitForTimeout(300);
  const typed = await keys();
  await page.touchscreen.tap(700, 100);
  await page.waitForTimeout(300);
  const touched = await keys();
  check('on a tablet the keys go with a key of its keyboard and come back at the next touch',
        before && !typed && touched, `${before} ${typed} ${touched}`);
  await context.close();
}

// Tab goes through the page's own controls (and not to the game), each showing its focus; Enter
// opens the recording dialog, Esc closes it; after the end the closing notice's link comes first.
async function focusCheck({browser, origin, check}) {
  const layout = layouts.find((l) => l.name === 'a 1280x800 desktop');
  const {context, page} = await openAt(browser, origin, layout);
  const focused = () => page.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return `${element.id || element.tagName}${style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 ? '' : ' (no focus shown)'}`;
  });
  const order = [];
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused());
  }
  const waiting = await page.evaluate(() => window.kavorimentas.waiting);
  check('Tab moves the focus through the page\'s buttons, shown, and starts nothing',
        order.join(' ') === 'fullscreen session' && waiting, `${order.join(', ')}; waiting ${waiting}`);
  await page.keyboard.press('Enter');
  const opened = await page.evaluate(() => document.getElementById('session-dialog').open);
  await page.keyboard.press('Escape');
  const closed = await page.evaluate(() => !document.getElementById('session-dialog').open && window.kavorimentas.waiting);
  check('Enter on "Aufnahme" opens its dialog, Esc closes it, and no run starts', opened && closed, `${opened} ${closed}`);
  await page.mouse.click(640, 400);
  await page.waitForFunction(() => window.kavorimentas.frames > 0, null, {timeout: 30000});
  await page.keyboard.press('Alt+E');
  await page.waitForFunction(() => window.kavorimentas.waiting, null, {timeout: 10000});
  await page.evaluate(() => document.activeElement.blur());
  const after = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    after.push(await focused());
  }
  check('after the end Tab reaches the closing notice\'s link, then the buttons',
        after.join(' ') === 'address fullscreen session', after.join(', '));
  await context.close();
}

module.exports = {layoutChecks, tabletCheck, focusCheck};
