// velmo's page where a CSS pixel is two device pixels (Chromium's --force-device-scale-factor=2):
// the drawable is in device pixels, the pointer in CSS pixels, and a change of the ratio gives
// the drawable its new size and a new frame.
//   node velmo_web_scale_test.mjs WEB_BUILD_DIR REFERENCE_PNG
import assert from 'node:assert/strict';
import {test} from 'node:test';

import * as b from './browser.mjs';
import {pageSession} from './session.mjs';
import {canvasPixels, centroidOf, pngPixels} from './image.mjs';

const [webDir, referencePng] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kTestMs = 90000;
const shared = pageSession(webDir, {args: ['--force-device-scale-factor=2', '--window-size=900,800'], viewport: null});

const {sleep, frames} = b;
const sizes = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return [devicePixelRatio, c.clientWidth, c.clientHeight, c.width, c.height];
});

async function settled(page) {
  let last = await frames(page);
  for (let i = 0; i < 30; i++) {
    await sleep(300);
    const now = await frames(page);
    if (now === last) return;
    last = now;
  }
  throw new Error('frames still coming');
}

async function frameAfter(page, act) {
  const before = await frames(page);
  await act();
  await b.within(10000, 'a frame after the act', page.waitForFunction((n) => Module.zyrFrames > n, {}, before));
  await settled(page);
  return canvasPixels(page);
}

async function canvasPoint(page, x, y) {
  const r = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return [rect.left, rect.top];
  });
  return [r[0] + x, r[1] + y];
}

test('the tenth frame at ratio 2 has twice the size and the gears where the reference has them, twice as far',
     {timeout: kTestMs}, async () => {
       const {page} = await b.openVelmo(shared.browser, shared.server, ['10']);
       assert.equal(await b.exitStatus(page), 0);
       assert.deepEqual(await sizes(page), [2, 640, 480, 1280, 960]);
       const drawn = await canvasPixels(page);
       const reference = await pngPixels(page, referencePng);
       for (let channel = 0; channel < 3; channel++) {
         const a = centroidOf(drawn, channel), r = centroidOf(reference, channel);
         // A device pixel's centre is at (2x + 0.5) of the reference pixel x.
         assert.ok(Math.abs(a.x - (2 * r.x + 0.5)) < 1 && Math.abs(a.y - (2 * r.y + 0.5)) < 1,
                   `gear ${channel + 1} at ${a.x}, ${a.y} for ${r.x}, ${r.y}`);
         const grown = a.pixels / r.pixels;
         assert.ok(grown > 3.8 && grown < 4.2, `gear ${channel + 1} covers ${grown} times the pixels`);
       }
       await page.close();
     });

// A drag of 10 CSS pixels turns the view 10 degrees, as one Alt wheel step does: the units are
// the window's, not the device's.
test('a drag at ratio 2 turns as far per CSS pixel as at ratio 1', {timeout: kTestMs}, async () => {
  const {page} = await b.openVelmo(shared.browser, shared.server, []);
  await b.framesAtLeast(page, 2);
  await page.keyboard.press('KeyE');
  await settled(page);
  const [mx, my] = await canvasPoint(page, 320, 240);
  await page.mouse.move(mx, my);
  const start = await frameAfter(page, () => page.mouse.wheel({deltaY: -120}));
  const dragged = await frameAfter(page, async () => {
    const [x0, y0] = await canvasPoint(page, 300, 200);
    const [x1, y1] = await canvasPoint(page, 310, 200);
    await page.mouse.move(x0, y0);
    await page.keyboard.down('Alt');
    await page.mouse.down();
    await page.mouse.move(x1, y1, {steps: 4});
    await page.mouse.up();
    await page.keyboard.up('Alt');
  });
  const wheelTurned = await frameAfter(page, async () => {
    await page.mouse.move(mx, my);
    await page.keyboard.down('Alt');
    await page.mouse.wheel({deltaY: 120}); // back by 10 degrees about X
    await page.keyboard.up('Alt');
  });
  let turned = 0;
  for (let channel = 0; channel < 3; channel++) {
    const s = centroidOf(start, channel), d = centroidOf(dragged, channel), w = centroidOf(wheelTurned, channel);
    turned = Math.max(turned, Math.hypot(d.x - s.x, d.y - s.y));
    const back = Math.hypot(w.x - s.x, w.y - s.y);
    assert.ok(back < 3, `gear ${channel + 1}: the wheel step turned the drag back (${back} device pixels off)`);
  }
  // 10 degrees about X moved a gear 20 pixels at ratio 1; here twice as many device pixels.
  assert.ok(turned > 30, `the drag turned the view (a gear moved ${turned} device pixels)`);
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});

test('a change of the device pixel ratio resizes the drawable and draws it again', {timeout: kTestMs}, async () => {
  const {page} = await b.openVelmo(shared.browser, shared.server, []);
  await b.framesAtLeast(page, 2);
  await page.keyboard.press('KeyE');
  await settled(page);
  assert.deepEqual(await sizes(page), [2, 640, 480, 1280, 960]);
  const before = await frames(page);
  const session = await page.createCDPSession();
  await session.send('Emulation.setDeviceMetricsOverride', {width: 900, height: 800, deviceScaleFactor: 1, mobile: false});
  await b.within(10000, 'the new size', page.waitForFunction(() => document.getElementById('canvas').width === 640, {timeout: 9000}));
  await b.within(10000, 'a new frame', page.waitForFunction((n) => Module.zyrFrames > n, {timeout: 9000}, before));
  assert.deepEqual(await sizes(page), [1, 640, 480, 640, 480]);
  await session.send('Emulation.clearDeviceMetricsOverride');
  await b.within(10000, 'ratio 2 again', page.waitForFunction(() => document.getElementById('canvas').width === 1280, {timeout: 9000}));
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});
