// velmo's page in Debian's Firefox ESR, headful on a private Xvfb (headless Firefox gives pages no
// WebGL here), driven through WebDriver BiDi with puppeteer's own keyboard and mouse: the title,
// the gears drawn and turning, A's lines, an Alt drag that turns the view, and Escape's status 0.
// What velmo prints is read from the page, since BiDi's console messages name no script.
//   node velmo_web_firefox_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import puppeteer from 'puppeteer-core';

import * as b from './browser.mjs';
import {canvasPixels, centroidOf, differingShare} from './image.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kFirefox = process.env.VELMO_FIREFOX || '/usr/bin/firefox-esr';
if (!fs.existsSync(kFirefox)) {
  console.log(`skipped: no Firefox at ${kFirefox} (make test-deps installs firefox-esr)`);
  process.exit(77);
}
let xvfb, home, server, browser;

before(async () => {
  let display;
  ({xvfb, display} = await b.startXvfb());
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-web-firefox-'));
  server = await b.serve(webDir);
  browser = await b.within(60000, 'starting Firefox', puppeteer.launch({
    browser: 'firefox', executablePath: kFirefox, headless: false, protocolTimeout: 60000,
    defaultViewport: {width: 900, height: 800}, args: ['--width=1000', '--height=900'],
    env: {...process.env, DISPLAY: display, HOME: home, MOZ_CRASHREPORTER_DISABLE: '1'},
  }));
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (xvfb) xvfb.kill();
  if (home) fs.rmSync(home, {recursive: true, force: true});
});

const printed = (page) => page.$eval('#output', (e) => e.textContent.split('\n').filter((l) => l !== ''));

async function settled(page) {
  let last = await b.frames(page);
  for (let i = 0; i < 30; i++) {
    await b.sleep(300);
    const now = await b.frames(page);
    if (now === last) return;
    last = now;
  }
  throw new Error('frames still coming');
}

test('in Firefox velmo draws and turns the gears, prints A\'s lines, turns with an Alt drag and ends with Escape',
     {timeout: 120000}, async () => {
       const page = await browser.newPage();
       await b.within(30000, 'loading the page', page.goto(server.url('velmo.html')));
       await b.framesAtLeast(page, 10);
       assert.match(await page.title(), /^Velmo/);
       const first = await canvasPixels(page);
       for (let channel = 0; channel < 3; channel++) {
         assert.ok(centroidOf(first, channel).pixels > 3000, `gear ${channel + 1} is drawn in its colour`);
       }
       await b.framesAtLeast(page, (await b.frames(page)) + 20);
       assert.ok(differingShare(first, await canvasPixels(page), 0) > 0.005, 'the gears turn');
       await page.keyboard.press('KeyA');
       const end = Date.now() + 5000;
       while (Date.now() < end && !(await printed(page)).some((l) => l.startsWith('Frames per second: '))) await b.sleep(100);
       assert.ok((await printed(page)).some((l) => /^Frames per second: [0-9]+/.test(l)), (await printed(page)).join('\n'));
       await page.keyboard.press('KeyA');
       // In the event mode an Alt drag draws the one frame it asks for, turned.
       await page.keyboard.press('KeyE');
       await settled(page);
       const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
       const drag = async (from, to) => {
         const before = await b.frames(page);
         await page.mouse.move(box[0] + from[0], box[1] + from[1]);
         await page.keyboard.down('Alt');
         await page.mouse.down();
         await page.mouse.move(box[0] + to[0], box[1] + to[1], {steps: 4});
         await page.mouse.up();
         await page.keyboard.up('Alt');
         await b.within(10000, 'a frame after the drag', page.waitForFunction((n) => Module.zyrFrames > n, {polling: 50}, before));
         await settled(page);
         return canvasPixels(page);
       };
       const still = await drag([300, 200], [300, 202]);
       const turned = await drag([300, 200], [300, 230]);
       let moved = 0;
       for (let channel = 0; channel < 3; channel++) {
         const p = centroidOf(still, channel), q = centroidOf(turned, channel);
         moved = Math.max(moved, Math.hypot(p.x - q.x, p.y - q.y));
       }
       assert.ok(moved > 8, `the Alt drag turned the view (a gear moved ${moved} pixels)`);
       assert.ok((await printed(page)).includes('Modifiers: alt '), 'the button echo has Alt');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });

test('in Firefox the canvas fits a 320 x 240 window, and Page Down scrolls the page while the canvas has no focus',
     {timeout: 120000}, async () => {
       const page = await browser.newPage();
       await page.setViewport({width: 320, height: 240});
       await b.within(30000, 'loading the page', page.goto(server.url('velmo.html')));
       await b.framesAtLeast(page, 5);
       const focused = () => page.evaluate(() => document.activeElement === document.getElementById('canvas'));
       assert.equal(await focused(), true, 'the canvas has the focus when the page opens');
       const box = await page.evaluate(() => {
         const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
         return {width: r.width, height: r.height, drawable: [c.width, c.height], scrollWidth: document.documentElement.scrollWidth};
       });
       assert.ok(box.scrollWidth <= 320 && box.height <= 240, JSON.stringify(box));
       assert.deepEqual(box.drawable, [Math.round(box.width), Math.round(box.height)]);
       await page.mouse.click(5, 5);
       assert.equal(await focused(), false);
       await page.keyboard.press('PageDown');
       await b.within(5000, 'Page Down scrolled', page.waitForFunction(() => scrollY > 0, {polling: 50}));
       await page.evaluate(() => scrollTo(0, 0));
       await page.mouse.click(40, 40);
       assert.equal(await focused(), true, 'a click on the canvas gives it the focus');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });
