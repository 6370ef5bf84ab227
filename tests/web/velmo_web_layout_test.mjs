// velmo's page in headful Chromium on a private Xvfb with the French layout (setxkbmap fr), keys
// pressed by their X key code through XTEST: the key in the US Q place prints a there, so it is
// velmo's A (the frame-rate lines), and the one in the US A place is Q and quits; back on the US
// layout while velmo runs, they are A and Q again. A wheel notch from the X server is one step.
//   node velmo_web_layout_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, test} from 'node:test';

import * as b from './browser.mjs';
import {canvasPixels, centroidOf} from './image.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kHere = path.dirname(fileURLToPath(import.meta.url));
const kTestMs = 90000;
const kQPlace = 24, kAPlace = 38; // X key codes of the US Q and A places
let xvfb, display, home, server, browser;

const {sleep, frames} = b;
const x = (args) => execFileSync(args[0], args.slice(1), {env: {...process.env, DISPLAY: display}, timeout: 10000});
const pressPlaces = (...codes) => x(['/usr/bin/python3', path.join(kHere, 'xtest_key.py'), display, ...codes.map(String)]);

before(async () => {
  xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
               {stdio: ['ignore', 'ignore', 'inherit', 'pipe']});
  display = ':' + (await b.within(10000, 'Xvfb', new Promise((resolve, reject) => {
    xvfb.stdio[3].on('data', (data) => resolve(String(data).trim()));
    xvfb.on('exit', () => reject(new Error('Xvfb ended')));
  })));
  x(['setxkbmap', '-display', display, 'fr']);
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-web-home-'));
  server = await b.serve(webDir);
  browser = await b.launch({headful: true, viewport: null, userDataDir: path.join(home, 'profile'),
                            args: ['--ozone-platform=x11', '--window-size=900,800', '--window-position=0,0'],
                            env: {...process.env, DISPLAY: display, HOME: home}});
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (xvfb) xvfb.kill();
  if (home) fs.rmSync(home, {recursive: true, force: true});
});

test('on the French layout the Q place is velmo\'s A and the A place its Q', {timeout: kTestMs}, async () => {
  const {page, lines} = await b.openVelmo(browser, server, []);
  await b.framesAtLeast(page, 2);
  const map = await page.evaluate(async () => {
    const layout = await navigator.keyboard.getLayoutMap();
    return [layout.get('KeyQ'), layout.get('KeyA'), layout.get('Semicolon')];
  });
  assert.deepEqual(map, ['a', 'q', 'm'], 'the browser sees the French layout');
  pressPlaces(kQPlace);
  const end = Date.now() + 5000;
  while (Date.now() < end && !lines.some((line) => line.startsWith('Frames per second: '))) await sleep(100);
  assert.ok(lines.some((line) => line.startsWith('Frames per second: ')), 'the Q place switched the meter on');
  assert.equal(await page.evaluate(() => document.body.hasAttribute('data-exit-status')), false, 'and did not quit');
  pressPlaces(kAPlace);
  assert.equal(await b.exitStatus(page, 10000), 0, 'the A place quits');
  await page.close();
});

// The browser's layout map changes only when the page reads it again: a key that prints other
// than the map says counts by what it printed, and the map is read again.
test('a layout changed while velmo runs counts from the next key', {timeout: kTestMs}, async () => {
  const {page, lines} = await b.openVelmo(browser, server, []);
  try {
    await b.framesAtLeast(page, 2);
    x(['setxkbmap', '-display', display, 'us']);
    // Chromium takes the new X keymap up in its own time, later on a busy machine.
    const labelOfA = () => page.evaluate(async () => (await navigator.keyboard.getLayoutMap()).get('KeyA'));
    const end = Date.now() + 20000;
    while (Date.now() < end && await labelOfA() !== 'a') await sleep(100);
    assert.equal(await labelOfA(), 'a', 'Chromium took up the US keymap');
    pressPlaces(kAPlace);
    const meterBy = Date.now() + 10000;
    while (Date.now() < meterBy && !lines.some((line) => line.startsWith('Frames per second: '))) await sleep(100);
    assert.ok(lines.some((line) => line.startsWith('Frames per second: ')), 'the US A place is A again');
    assert.equal(await page.evaluate(() => document.body.hasAttribute('data-exit-status')), false, 'and did not quit');
    pressPlaces(kQPlace);
    assert.equal(await b.exitStatus(page, 10000), 0, 'the US Q place quits');
  } finally {
    x(['setxkbmap', '-display', display, 'fr']);
    await page.close();
  }
});

// Ctrl and one notch turn the view 10 degrees about Z, as X twice does.
test('one wheel notch from the X server is one step', {timeout: kTestMs}, async () => {
  const {page} = await b.openVelmo(browser, server, []);
  await b.framesAtLeast(page, 2);
  const [left, top] = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [screenX + r.left, screenY + (outerHeight - innerHeight) + r.top];
  });
  const after = async (act) => {
    const before = await frames(page);
    act();
    await b.within(10000, 'a frame', page.waitForFunction((n) => Module.zyrFrames > n, {timeout: 9000}, before));
    await sleep(500);
    return canvasPixels(page);
  };
  const point = [String(Math.round(left + 320)), String(Math.round(top + 240))];
  x(['xdotool', 'mousemove', ...point]);
  pressPlaces(26); // the E place (the same on both layouts): the event mode
  await sleep(500);
  const start = await after(() => x(['xdotool', 'click', '4']));
  const notch = await after(() => x(['xdotool', 'keydown', 'ctrl', 'click', '4', 'keyup', 'ctrl']));
  const keys = await after(() => { pressPlaces(53, 53, 53, 53); x(['xdotool', 'click', '4']); }); // X place: 20 degrees
  let fromStart = 0, fromKeys = 0;
  for (let channel = 0; channel < 3; channel++) {
    const s = centroidOf(start, channel), n = centroidOf(notch, channel), k = centroidOf(keys, channel);
    fromStart = Math.max(fromStart, Math.hypot(n.x - s.x, n.y - s.y));
    // Ctrl wheel +10, then X four times +20: the second view is the first turned by 20 degrees;
    // so a notch that gave two steps would leave keys 10 degrees short of 30.
    fromKeys = Math.max(fromKeys, Math.hypot(k.x - s.x, k.y - s.y));
  }
  assert.ok(fromStart > 20 && fromStart < 55, `one notch moved a gear ${fromStart} pixels (10 degrees: about 38)`);
  assert.ok(fromKeys > 2.2 * fromStart && fromKeys < 3.5 * fromStart, `${fromKeys} after 30 degrees, ${fromStart} after 10`);
  await page.close();
});
