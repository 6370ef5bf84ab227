// A lost WebGL context in velmo's page, headless Chromium (WEBGL_lose_context loses and gives
// back the canvas's context as a browser does after a GPU reset): while it is lost the loop draws
// nothing; given back, velmo's picture is the one it drew before, lights, material and depth test
// included, and the loop goes on; never given back, velmo ends with one line and status 1.
//   node velmo_web_restore_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import {test} from 'node:test';

import * as b from './browser.mjs';
import {pageSession} from './session.mjs';
import {canvasPixels, differingShare} from './image.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kTestMs = 90000;
const shared = pageSession(webDir);

const {sleep, frames} = b;

// Loses the canvas's context and waits until the page has seen the loss.
async function lose(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    window.loser = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    window.lossSeen = false;
    canvas.addEventListener('webglcontextlost', () => { window.lossSeen = true; }, {once: true});
    window.loser.loseContext();
  });
  await b.within(5000, 'the loss', page.waitForFunction(() => window.lossSeen, {polling: 20, timeout: 4000}));
}


test('a context given back: no frames while lost, then the same picture and the loop goes on', {timeout: kTestMs},
     async () => {
       const {page, lines} = await b.openVelmo(shared.browser, shared.server);
       await b.framesAtLeast(page, 2);

       // Drawing continuously: the loop sleeps while the context is lost, and goes on after.
       await lose(page);
       const lostAt = await frames(page);
       await sleep(500);
       assert.ok((await frames(page)) <= lostAt + 1, 'at most the frame under way while lost');
       await page.evaluate(() => window.loser.restoreContext());
       await b.framesAtLeast(page, lostAt + 10, 10000);

       // In the event mode the loop draws one frame for the new context. The gears turn one step
       // a frame: the picture must be the one that a page never lost draws as its frame of that
       // number (velmo ends after a number of frames given in the address, its last frame shown).
       await page.keyboard.press('KeyE');
       const drawnBefore = await b.settled(page);
       await lose(page);
       await page.evaluate(() => window.loser.restoreContext());
       await b.within(10000, 'a frame for the new context',
                      page.waitForFunction((n) => Module.zyrFrames > n, {polling: 20, timeout: 9000}, drawnBefore));
       const drawn = await b.settled(page);
       assert.equal(drawn, drawnBefore + 1, 'one frame for the new context');
       const restored = await canvasPixels(page);
       const never = await b.openVelmo(shared.browser, shared.server, [String(drawn)]);
       assert.equal(await b.exitStatus(never.page), 0);
       const reference = await canvasPixels(never.page);
       await never.page.close();
       const black = {width: reference.width, height: reference.height, data: Buffer.alloc(reference.data.length)};
       assert.ok(differingShare(reference, black, 0) > 0.05, 'the gears are drawn');
       assert.equal(differingShare(restored, reference, 0), 0, `frame ${drawn} after the restore and never lost`);

       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       assert.deepEqual(lines, [], 'nothing printed: no GL errors');
       await page.close();
     });

test('a context never given back ends velmo: one line, status 1', {timeout: kTestMs}, async () => {
  const {page, lines} = await b.openVelmo(shared.browser, shared.server);
  await b.framesAtLeast(page, 2);
  const started = Date.now();
  await lose(page);
  assert.equal(await b.exitStatus(page, 15000), 1);
  const waited = Date.now() - started;
  assert.ok(waited >= 4000 && waited < 12000, `ended after ${waited} ms`);
  assert.deepEqual(lines, ['zyr: the WebGL context was lost and did not come back']);
  assert.match(await page.$eval('#status', (e) => e.textContent), /status 1/);
  await page.close();
});
