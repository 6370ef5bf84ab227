// V on velmo's page in Chromium at the display's pace (its 60 Hz frame limit kept, unlike the
// other web tests), headless and once headful on a private Xvfb: with the sync off velmo draws
// between the page's animation frames, which keep coming as with the sync on, and the meter
// counts velmo's frames. Run alone: it measures rates.
//   node velmo_web_vsync_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import puppeteer from 'puppeteer-core';

import * as b from './browser.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kMeasureMs = 3000;
const kUnpaced = new Set(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
let server, xvfb, home;

before(async () => {
  server = await b.serve(webDir);
});
after(async () => {
  if (server) server.close();
  if (xvfb) xvfb.kill();
  if (home) fs.rmSync(home, {recursive: true, force: true});
});

function launch(options = {}) {
  return puppeteer.launch({executablePath: b.kChromium, headless: !options.display, protocolTimeout: 60000,
                           args: b.chromiumArgs(options.args || []).filter((a) => !kUnpaced.has(a)),
                           defaultViewport: {width: 800, height: 800}, userDataDir: options.userDataDir,
                           env: options.display ? {...process.env, DISPLAY: options.display, HOME: home} : process.env});
}

// With V off the page keeps its animation frames and velmo draws more frames between them, as
// its meter says.
async function vRow(browser) {
  const page = await browser.newPage();
  // The page's own count of its animation frames: what the user sees painted.
  await page.evaluateOnNewDocument(() => {
    window.pageFrames = 0;
    const count = () => { window.pageFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const lines = [];
  b.collectLines(page, lines);
  await b.within(30000, 'loading the page', page.goto(server.url('velmo.html')));
  await b.framesAtLeast(page, 30);
  const measure = async () => {
    const before = await page.evaluate(() => [Module.zyrFrames, pageFrames, performance.now()]);
    await b.sleep(kMeasureMs);
    const after = await page.evaluate(() => [Module.zyrFrames, pageFrames, performance.now()]);
    const seconds = (after[2] - before[2]) / 1000;
    return {velmo: (after[0] - before[0]) / seconds, page: (after[1] - before[1]) / seconds};
  };
  const on = await measure();
  console.log(`sync on: velmo ${on.velmo.toFixed(0)} frames a second, the page ${on.page.toFixed(0)}`);
  assert.ok(Math.abs(on.velmo - on.page) <= 0.1 * on.page + 3, 'sync on: one velmo frame an animation frame');
  await page.keyboard.press('KeyV');
  await b.sleep(500);
  const off = await measure();
  console.log(`sync off: velmo ${off.velmo.toFixed(0)} frames a second, the page ${off.page.toFixed(0)}`);
  assert.ok(off.page >= 0.8 * on.page, `the page paints ${off.page.toFixed(0)} times a second against ${on.page.toFixed(0)}`);
  assert.ok(off.velmo > 1.2 * off.page, 'velmo draws frames between the animation frames');
  // The meter prints velmo's frames, not the page's.
  const from = lines.length;
  await page.keyboard.press('KeyA');
  const end = Date.now() + 5000;
  let meter = -1;
  while (Date.now() < end && meter < 0) {
    const line = lines.slice(from).find((l) => l.startsWith('Frames per second: '));
    if (line) meter = Number(line.slice('Frames per second: '.length));
    await b.sleep(100);
  }
  assert.ok(meter > 1.2 * off.page, `the meter says ${meter} with the page at ${off.page.toFixed(0)}`);
  await page.keyboard.press('KeyA');
  await page.keyboard.press('KeyV');
  await b.sleep(500);
  const again = await measure();
  assert.ok(Math.abs(again.velmo - again.page) <= 0.1 * again.page + 3, `sync on again: ${JSON.stringify(again)}`);
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
}

test('headless, with V off the page keeps its animation frames and velmo draws more between them, as its meter says',
{timeout: 120000}, async () => {
  const browser = await launch();
  try {
    await vRow(browser);
  } finally {
    await browser.close();
  }
});

test('the same headful on a private Xvfb', {timeout: 120000}, async () => {
  xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
          {stdio: ['ignore', 'ignore', 'inherit', 'pipe']});
  const display = ':' + (await b.within(10000, 'Xvfb', new Promise((resolve, reject) => {
    xvfb.stdio[3].on('data', (data) => resolve(String(data).trim()));
    xvfb.on('exit', () => reject(new Error('Xvfb ended')));
  })));
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-web-vsync-'));
  const browser = await launch({display, userDataDir: path.join(home, 'profile'),
                           args: ['--ozone-platform=x11', '--window-size=900,900', '--window-position=0,0']});
  try {
    await vRow(browser);
  } finally {
    await browser.close();
  }
});
