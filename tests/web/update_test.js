// Updates and starts without a connection, on a plain static server: python3 -m http.server,
// which sends no caching headers, serving files a month old, so that the browser's HTTP cache
// would keep them for days. Build A, then build B (another build of the same program), in two
// tabs: the tab reloaded gets B at once, A's cache stays whole while the other tab still shows
// A, and goes once no tab does; with the server gone and the HTTP cache cleared, a new tab
// starts B whole from its cache. A start that cannot load its program says so and tries again.
'use strict';
const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const path = require('path');
const {readPng} = require('./png');

const root = path.resolve(__dirname, '..', '..');
const monthAgo = new Date(Date.now() - 30 * 24 * 3600 * 1000);

// The site of another build: the same page with its program changed by a comment.
function otherBuild(pageDir, workDir) {
  const page = path.join(workDir, 'page-b');
  fs.cpSync(pageDir, page, {recursive: true});
  fs.appendFileSync(path.join(page, 'kavorimentas.js'), '\n// build B\n');
  const site = path.join(workDir, 'site-b');
  execFileSync('python3', [path.join(root, 'tools', 'web_site.py'), 'finish', page, site], {stdio: 'ignore'});
  return site;
}

function buildOf(site) {
  return fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/var kavBuild = "([0-9a-f]+)";/)[1];
}

// The files of a site into the served folder, a month old; the compressed copies only for the
// project's server (a plain server sends them as files of their own).
function deploy(site, served, compressed) {
  fs.rmSync(served, {recursive: true, force: true});
  fs.mkdirSync(served);
  for (const name of fs.readdirSync(site).filter((n) => compressed || !/\.(gz|br)$/.test(n))) {
    fs.copyFileSync(path.join(site, name), path.join(served, name));
    fs.utimesSync(path.join(served, name), monthAgo, monthAgo);
  }
}

const servers = [
  {name: 'python3 -m http.server', compressed: false,
   command: (folder) => ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0']},
  {name: 'the project\'s server', compressed: true,
   command: (folder) => ['-u', path.join(root, 'tools', 'web_site.py'), 'serve', folder, '0']},
];

function startServer(kind, folder) {
  const server = spawn('python3', kind.command(folder), {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const port = String(data).match(/(?:port |127\.0\.0\.1:)(\d+)/);
      if (port) resolve({server, origin: `http://127.0.0.1:${port[1]}`});
    });
    server.on('exit', () => reject(new Error('python3 -m http.server ended')));
  });
}

const pageBuild = (page) => page.evaluate(() => window.kavBuild);
const cachedBuilds = (page) => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('kavorimentas-')).sort());

async function readyPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
  return page;
}

// The service worker of `build` is active and controls the page, and its cache holds every file
// of its build.
// Asks the page until `question` (which may wait for promises) answers true, or time is up.
async function until(page, question, argument, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    if (await page.evaluate(question, argument).catch(() => false)) return true;
    if (Date.now() > deadline) return false;
    await page.waitForTimeout(200);
  }
}

async function buildKept(page, build) {
  return until(page, async (name) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active || registration.active.state !== 'activated') return false;
    if (!navigator.serviceWorker.controller) return false;
    if (!(await caches.has(`kavorimentas-${name}`))) return false;
    const cache = await caches.open(`kavorimentas-${name}`);
    const page = await cache.match('./');
    return !!page && (await page.text()).includes(JSON.stringify(name)) && (await cache.keys()).length >= 8;
  }, build, 30);
}

async function updateChecks(helpers) {
  const siteB = otherBuild(helpers.pageDir, helpers.workDir);
  for (const kind of servers) await updateCheck({...helpers, kind, siteB});
}

async function updateCheck({browser, check, siteDir, siteB, workDir, shots, screenDiffers, kind}) {
  const siteA = siteDir;
  const [a, b] = [buildOf(siteA), buildOf(siteB)];
  const served = path.join(workDir, 'served');
  const on = ` (${kind.name})`;
  deploy(siteA, served, kind.compressed);
  const {server, origin} = await startServer(kind, served);
  const context = await browser.newContext({viewport: {width: 640, height: 480}});
  try {
    const first = await readyPage(context, `${origin}/`);
    const second = await readyPage(context, `${origin}/`);
    check(`served with files a month old, the page keeps build A whole${on}`,
          (await pageBuild(first)) === a && await buildKept(first, a));

    deploy(siteB, served, kind.compressed);
    await first.reload();
    await first.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
    const loaded = await first.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name)
      .filter((name) => /kavorimentas\.[0-9a-f]+\.(js|wasm)$/.test(name)).map((name) => name.replace(/^.*\//, '')));
    const named = Object.values(JSON.parse(fs.readFileSync(path.join(siteB, 'index.html'), 'utf8')
      .match(/var kavFiles = (\{[^}]*\});/)[1]));
    check(`after an update a reload runs build B at once, with B's own program${on}`,
          (await pageBuild(first)) === b && named.every((name) => loaded.includes(name)), `${await pageBuild(first)} ${loaded}`);
    const bothKept = await buildKept(first, b);
    check(`build B is kept whole, and A stays whole while a tab still shows it${on}`,
          bothKept && (await pageBuild(second)) === a && (await cachedBuilds(first)).join() === [`kavorimentas-${a}`, `kavorimentas-${b}`].sort().join(),
          JSON.stringify(await cachedBuilds(first)));
    await second.close();
    await first.reload();
    await first.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null, {timeout: 30000});
    const left = await until(first, async (name) => {
      const names = (await caches.keys()).filter((n) => n.startsWith('kavorimentas-'));
      return names.length === 1 && names[0] === name;
    }, `kavorimentas-${b}`, 15);
    check(`once no tab shows build A, its cache goes${on}`, left, JSON.stringify(await cachedBuilds(first)));

    // No server, no HTTP cache: only what the service worker kept.
    server.kill();
    await new Promise((resolve) => server.on('exit', resolve));
    const cdp = await context.newCDPSession(first);
    await cdp.send('Network.clearBrowserCache');
    await first.close();
    const offline = await readyPage(context, `${origin}/`).catch(() => null);
    let shown = 'the page did not load';
    if (offline) {
      await offline.mouse.click(300, 240);
      shown = await screenDiffers(offline, readPng(path.join(shots, 'title-first.png')), null, 10);
    }
    check(`without the server and the HTTP cache, a new tab starts build B from its cache to the title${on}`,
          offline !== null && (await pageBuild(offline)) === b && shown === null, String(shown));
  } finally {
    server.kill();
    await context.close();
  }
}

// Starts that cannot load their program: no connection for the script or for the program, and
// a program that is no WebAssembly. Each says so in the page; "Nochmal versuchen" then starts it.
async function failedStartChecks({browser, origin, check}) {
  const cases = [
    {what: 'the script cannot be fetched', file: /kavorimentas\.[0-9a-f]+\.js$/, abort: true, text: /Verbindung prüfen/},
    {what: 'the program cannot be fetched', file: /\.wasm$/, abort: true, text: /Verbindung prüfen/},
    {what: 'the program is no WebAssembly', file: /\.wasm$/, abort: false, text: /Programm lässt sich nicht laden/},
  ];
  for (const c of cases) {
    const context = await browser.newContext({viewport: {width: 640, height: 480}});
    const page = await context.newPage();
    await page.route(c.file, (route) => (c.abort ? route.abort('internetdisconnected')
      : route.fulfill({status: 200, contentType: 'application/wasm', body: 'kein Programm'})));
    await page.goto(`${origin}/?nosw`);
    const told = await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('prompt').textContent),
                                            c.text.source, {timeout: 15000}).then(() => true, () => false);
    const button = page.getByRole('button', {name: 'Nochmal versuchen'});
    const offered = told && (await button.count()) === 1;
    await page.unroute(c.file);
    if (offered) await button.click();
    const started = offered && await page.waitForFunction(() => window.kavorimentas && window.kavorimentas.waiting, null,
                                                         {timeout: 30000}).then(() => true, () => false);
    check(`when ${c.what}, the page says so, and "Nochmal versuchen" starts it`, told && offered && started,
          await page.textContent('#prompt'));
    await context.close();
  }
}

module.exports = {updateChecks, failedStartChecks};
