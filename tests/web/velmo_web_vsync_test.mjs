// V on velmo's page in headless Chromium at the display's pace (its 60 Hz frame limit kept, unlike
// the other web tests): with the sync off velmo draws between the page's animation frames, which
// keep coming as with the sync on, and the meter counts velmo's frames. Run alone: it measures
// rates.
//   node velmo_web_vsync_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import puppeteer from 'puppeteer-core';

import * as b from './browser.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kMeasureMs = 3000;
let server, browser;

before(async () => {
  server = await b.serve(webDir);
  const unpaced = new Set(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  browser = await puppeteer.launch({executablePath: b.kChromium, headless: true, protocolTimeout: 60000,
                                    args: b.chromiumArgs().filter((a) => !unpaced.has(a)),
                                    defaultViewport: {width: 800, height: 800}});
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('with V off the page keeps its animation frames and velmo draws more frames between them, as its meter says',
     {timeout: 120000}, async () => {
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
       assert.ok(off.velmo > 1.5 * off.page, 'velmo draws frames between the animation frames');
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
       assert.ok(meter > 1.5 * off.page, `the meter says ${meter} with the page at ${off.page.toFixed(0)}`);
       await page.keyboard.press('KeyA');
       await page.keyboard.press('KeyV');
       await b.sleep(500);
       const again = await measure();
       assert.ok(Math.abs(again.velmo - again.page) <= 0.1 * again.page + 3, `sync on again: ${JSON.stringify(again)}`);
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });
