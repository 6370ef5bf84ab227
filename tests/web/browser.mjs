// What the web tests and the bench share: a static server for build/web on 127.0.0.1, Debian's
// Chromium driven by puppeteer-core, and velmo's page opened with a command line.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png'};

// Serves the files of folder on a free port; resolves to the server, whose url() names a file.
export function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
      const file = path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
      fs.readFile(file, (error, data) => {
        if (error) {
          response.writeHead(404);
          response.end();
          return;
        }
        response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
        response.end(data);
      });
    });
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.url = (file) => `http://127.0.0.1:${server.address().port}/${file}`;
      resolve(server);
    });
  });
}

// Ends the test program as skipped (77) when the web build is not there.
export function skipWithoutWebBuild(folder) {
  if (!folder || !fs.existsSync(path.join(folder, 'velmo.js'))) {
    console.log(`skipped: no web build in ${folder} (make web-build makes it)`);
    process.exit(77);
  }
}

export const kChromium = process.env.VELMO_CHROMIUM || '/usr/lib/chromium/chromium';

// Software WebGL without the 60 Hz cap, and nothing that reaches out of the machine.
export function chromiumArgs(extra = []) {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-vsync', '--disable-frame-rate-limit',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
    '--disable-extensions', '--no-first-run', '--no-default-browser-check', '--metrics-recording-only',
    '--disable-breakpad', '--disable-domain-reliability', '--disable-client-side-phishing-detection',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows', '--password-store=basic', '--use-mock-keychain',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args.concat(extra);
}

export async function launch(options = {}) {
  return puppeteer.launch({
    executablePath: kChromium,
    headless: options.headful ? false : true,
    args: chromiumArgs(options.args || []),
    env: options.env || process.env,
    protocolTimeout: 60000,
    defaultViewport: options.viewport === undefined ? {width: 800, height: 800} : options.viewport,
    userDataDir: options.userDataDir,
  });
}

// Fails after ms with what, so that no wait is unbounded.
export function within(ms, what, promise) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Collects into lines what the page's scripts write to the console, leaving out the browser's
// own messages (a resource not found, the GPU driver's remarks), which name no script.
export function collectLines(page, lines) {
  page.on('console', (message) => {
    let script = '';
    try {
      script = new URL(message.location().url || '').pathname;
    } catch (e) {
      script = '';
    }
    // Chromium's WebGL remarks name the script whose call they are about, and say who they are.
    const text = message.text();
    if (/\.(html|js)$/.test(script) && !text.startsWith('[.WebGL-')) lines.push(text);
  });
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
}

// Opens velmo's page with args as its command line; lines collects what it prints.
export async function openVelmo(browser, server, args = []) {
  const page = await browser.newPage();
  const lines = [];
  collectLines(page, lines);
  const query = args.map((a) => encodeURIComponent(a)).join('&');
  await within(30000, 'loading the page', page.goto(server.url('velmo.html') + (query ? '?' + query : '')));
  return {page, lines};
}

// Opens velmo's page with the address's query exactly as given.
export async function openVelmoQuery(browser, server, query) {
  const page = await browser.newPage();
  const lines = [];
  collectLines(page, lines);
  await within(30000, 'loading the page', page.goto(server.url('velmo.html') + '?' + query));
  return {page, lines};
}

// Waits for velmo's exit status shown on the page.
export async function exitStatus(page, ms = 30000) {
  const handle = await within(ms + 1000, 'the exit status',
                              page.waitForSelector('body[data-exit-status]', {timeout: ms}));
  await handle.dispose();
  return Number(await page.evaluate(() => document.body.getAttribute('data-exit-status')));
}

// Waits until zyr has presented at least count frames. Polled on a timer: puppeteer's default
// polling asks for animation frames, which a test may count.
export async function framesAtLeast(page, count, ms = 30000) {
  await within(ms + 1000, `${count} frames`,
               page.waitForFunction((n) => (window.Module && Module.zyrFrames) >= n, {timeout: ms, polling: 20}, count));
}

// Resolves after ms.
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The frames the page's zyr has drawn so far.
export const frames = (page) => page.evaluate(() => Module.zyrFrames);

// A C program built as a user of the installed browser zyr builds it: zyr installed from the web
// build into work/prefix (component Development), the program compiled with emcc and the flags
// of pkg-config's zyr-static, and a page of its own with a canvas in work/site. Returns both folders.
export function buildOnInstalledZyr(webDir, work, source, name, emccFlags = []) {
  const prefix = path.join(work, 'prefix'), site = path.join(work, 'site');
  fs.mkdirSync(site);
  execFileSync('cmake', ['--install', webDir, '--prefix', prefix, '--component', 'Development'], {timeout: 60000});
  const env = {...process.env, PKG_CONFIG_PATH: path.join(prefix, 'lib/pkgconfig'), NODE_PATH: '/usr/share/nodejs'};
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', '--static', 'zyr-static'], {env}).toString().trim().split(/\s+/);
  execFileSync('emcc', ['-O1', ...emccFlags, source, ...flags, '-o', path.join(site, name + '.js')], {env, timeout: 120000});
  fs.writeFileSync(path.join(site, 'index.html'), `<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><canvas id="canvas"></canvas>
<script>var Module = {onExit: function (s) { document.body.setAttribute('data-exit-status', String(s)); }};</script>
<script src="${name}.js"></script>`);
  return {prefix, site};
}

// Opens site's index.html in a browser of its own, hands the page and the lines it prints to
// inspect, and closes both browser and server whatever inspect does; resolves to inspect's result.
export async function onOwnPage(site, inspect) {
  const server = await serve(site);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const lines = [];
    collectLines(page, lines);
    await within(30000, 'the page', page.goto(server.url('index.html')));
    return await inspect(page, lines);
  } finally {
    await browser.close();
    server.close();
  }
}

// Waits until no frame has come for quiet ms, for up to ms in all; resolves to the frame count.
export async function settled(page, quiet = 300, ms = 10000) {
  const end = Date.now() + ms;
  let last = await frames(page);
  while (Date.now() < end) {
    await sleep(quiet);
    const now = await frames(page);
    if (now === last) return now;
    last = now;
  }
  throw new Error(`frames still coming after ${ms} ms`);
}

// A private X server of its own display number (-displayfd), for a headful browser; resolves to
// the process and its display (":N") once the server says it is ready, within 10 s.
export async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'inherit', 'pipe']});
  const display = ':' + (await within(10000, 'Xvfb', new Promise((resolve, reject) => {
    xvfb.stdio[3].on('data', (data) => resolve(String(data).trim()));
    xvfb.on('exit', () => reject(new Error('Xvfb ended')));
  })));
  return {xvfb, display};
}
