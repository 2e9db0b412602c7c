// Debian's chromium, headless, driven by playwright-core: never a browser of Playwright's own.
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');

function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/bin/chromium',
    ...(process.env.PATH || '').split(':').map((dir) => path.join(dir, 'chromium'))];
  const found = candidates.find((file) => file && fs.existsSync(file));
  if (!found) throw new Error('chromium is missing: bash tools/install-deps.sh --web');
  return found;
}

function launchChromium() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// Opens the page and waits until it asks for the starting gesture.
async function openPage(browser, url, viewport) {
  const page = await browser.newPage({viewport});
  const requests = [];
  const problems = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  await page.goto(url);
  await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
  return {page, requests, problems};
}

module.exports = {launchChromium, openPage};
