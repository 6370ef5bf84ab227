// velmo's page end to end in headless Chromium: keys, pointer and wheel as the browser delivers
// them (puppeteer's input goes through Chromium's own input pipeline), what velmo prints, its exit
// status and what it draws. One browser for the file, a fresh page for each test. The scenarios of
// every target run on the page too (web_display_tests, tests/support/web_target.cpp); these are
// what only the browser has: the address as the command line, the page's own output and context
// menu, exact frame counts, the hidden tab and full screen refused (a lost context has a file of
// its own, velmo_web_restore_test.mjs).
//   node velmo_web_test.mjs WEB_BUILD_DIR [REFERENCE_PNG]
import assert from 'node:assert/strict';
import {test} from 'node:test';

import * as b from './browser.mjs';
import {pageSession} from './session.mjs';
import {canvasPixels, centroidOf, differingShare} from './image.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kTestMs = 90000;
const shared = pageSession(webDir);

const {sleep, frames} = b;

// Opens velmo and waits for its first frames.
async function start(args = []) {
  const opened = await b.openVelmo(shared.browser, shared.server, args);
  await b.framesAtLeast(opened.page, 2);
  return opened;
}

// A point of the canvas in page coordinates, from its top-left corner in CSS pixels.
async function at(page, x, y) {
  const rect = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top};
  });
  return {x: rect.left + x, y: rect.top + y};
}


// Switches to the event mode and returns the still frame.
async function stopFrames(page) {
  await page.keyboard.press('KeyE');
  await b.settled(page);
  return canvasPixels(page);
}

// In the event mode: acts, waits for the frame the act asks for, and returns it.
async function frameAfter(page, act) {
  const before = await frames(page);
  await act();
  await b.within(10000, 'a frame after the act', page.waitForFunction((n) => Module.zyrFrames > n, {}, before));
  await b.settled(page);
  return canvasPixels(page);
}

// A wheel step without modifiers: it changes nothing and asks for a frame.
async function plainWheel(page) {
  const middle = await at(page, 320, 240);
  await page.mouse.move(middle.x, middle.y);
  await page.mouse.wheel({deltaY: -120});
}

async function withKeys(page, keys, act) {
  for (const key of keys) await page.keyboard.down(key);
  await act();
  for (const key of keys.slice().reverse()) await page.keyboard.up(key);
}

async function wheel(page, keys, deltaY) {
  const middle = await at(page, 320, 240);
  await page.mouse.move(middle.x, middle.y);
  await withKeys(page, keys, () => page.mouse.wheel({deltaY}));
}

async function altDrag(page, button, from, to) {
  const start = await at(page, from[0], from[1]);
  const end = await at(page, to[0], to[1]);
  await page.mouse.move(start.x, start.y);
  await withKeys(page, ['Alt'], async () => {
    await page.mouse.down({button});
    await page.mouse.move(end.x, end.y, {steps: 4});
    await page.mouse.up({button});
  });
}

// The gears' centres in two pictures agree within tolerance pixels (true), or the largest
// distance between them. The gears' own turn moves their centres by up to about a pixel.
function sameView(a, b, tolerance = 1.5) {
  let worst = 0;
  for (let channel = 0; channel < 3; channel++) {
    const p = centroidOf(a, channel), q = centroidOf(b, channel);
    assert.ok(p.pixels > 3000 && q.pixels > 3000, `gear ${channel + 1} is drawn in its colour`);
    worst = Math.max(worst, Math.hypot(p.x - q.x, p.y - q.y));
  }
  return worst <= tolerance ? true : worst;
}

function lineIndex(lines, prefix, from = 0) {
  for (let i = from; i < lines.length; i++) if (lines[i].startsWith(prefix)) return i;
  return -1;
}

async function waitForLine(lines, prefix, from, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const found = lineIndex(lines, prefix, from);
    if (found >= 0) return found;
    await sleep(50);
  }
  return -1;
}

// What velmo printed: the console lines its page wrote (browser.mjs leaves out the browser's own).
const printed = (lines) => lines;

test('a frame count from the address ends the run after that many frames with status 0', {timeout: kTestMs},
     async () => {
       const {page, lines} = await b.openVelmo(shared.browser, shared.server, ['25']);
       assert.equal(await b.exitStatus(page), 0);
       assert.equal(await frames(page), 25);
       assert.deepEqual(printed(lines), []);
       assert.match(await page.$eval('#status', (e) => e.textContent), /status 0/);
       await page.close();
     });

test('the address is the command line: --stats prints its line, and a bad option ends with status 2',
     {timeout: kTestMs}, async () => {
       let {page, lines} = await b.openVelmo(shared.browser, shared.server, ['--stats', '30']);
       assert.equal(await b.exitStatus(page), 0);
       const stats = printed(lines);
       assert.equal(stats.length, 1, stats.join('\n'));
       assert.match(stats[0], /^Drew 30 frames in [0-9.]+ s: [0-9.]+ frames per second, OpenGL 1\.1 /);
       assert.match(await page.$eval('#output', (e) => e.textContent), /Drew 30 frames/);
       await page.close();
       // Each part is percent-decoded; a + stays a +.
       ({page, lines} = await b.openVelmoQuery(shared.browser, shared.server, '%2D%2Dstats&1%32'));
       assert.equal(await b.exitStatus(page), 0);
       assert.match(printed(lines).join('\n'), /^Drew 12 frames/);
       await page.close();
       ({page, lines} = await b.openVelmoQuery(shared.browser, shared.server, '--no+such%20option'));
       assert.equal(await b.exitStatus(page), 2);
       assert.ok(printed(lines).some((line) => line.includes("'--no+such option'")), lines.join('\n'));
       await page.close();
     });

test('--screenshot is refused at once with status 2: the browser build saves no files', {timeout: kTestMs},
     async () => {
       const {page, lines} = await b.openVelmo(shared.browser, shared.server, ['--screenshot', 'shot.png', '5']);
       assert.equal(await b.exitStatus(page), 2);
       assert.equal(await page.evaluate(() => Module.zyrFrames), undefined, 'no window was opened');
       assert.ok(printed(lines).some((line) => line.includes('cannot save screenshots')), lines.join('\n'));
       await page.close();
     });

test('a button press and release with Ctrl are echoed, and the page shows no context menu', {timeout: kTestMs},
     async () => {
       const {page, lines} = await start();
       const point = await at(page, 100, 100);
       await withKeys(page, ['Control'], () => page.mouse.click(point.x, point.y));
       assert.ok(await waitForLine(lines, 'Event: mouse key up', 0, 5000) >= 0);
       await sleep(300);
       assert.deepEqual(printed(lines), ['Event: mouse key down', 'Modifiers: ctrl ', 'Buttons: left ',
                                         'Event: mouse key up', 'Modifiers: ctrl ', 'Buttons: ']);
       assert.equal(await page.$eval('#output', (e) => e.textContent),
                    'Event: mouse key down\nModifiers: ctrl \nButtons: left \n' +
                    'Event: mouse key up\nModifiers: ctrl \nButtons: \n', 'the page shows the same lines');
       const menuShown = await page.evaluate(() => {
         const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
         return document.getElementById('canvas').dispatchEvent(e);
       });
       assert.equal(menuShown, false, 'the context menu is suppressed over the canvas');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });

// Each act below is undone by another control, so the view must come back to the one before.
// The X key turns 5 degrees about Z, the Ctrl wheel 10; a vertical Alt + left drag turns about Y
// a degree a pixel, as the Shift wheel does 10 a step; a horizontal one about X, as the Alt wheel.
test('the wheel with Ctrl, Shift or Alt and the Alt + left drag turn the view as far as the keys do',
     {timeout: kTestMs}, async () => {
       const {page} = await start();
       await stopFrames(page);
       const start0 = await frameAfter(page, () => plainWheel(page));
       const cases = [
         ['X X', async () => { await page.keyboard.press('KeyX'); await page.keyboard.press('KeyX'); await plainWheel(page); },
          'Ctrl wheel down', () => wheel(page, ['Control'], 120)],
         ['Ctrl wheel up', () => wheel(page, ['Control'], -120),
          'Z Z', async () => { await page.keyboard.press('KeyZ'); await page.keyboard.press('KeyZ'); await plainWheel(page); }],
         ['Shift wheel up', () => wheel(page, ['Shift'], -120), 'Alt + left drag 10 up', () => altDrag(page, 'left', [300, 210], [300, 200])],
         ['Alt wheel up', () => wheel(page, ['Alt'], -120), 'Alt + left drag 10 left', () => altDrag(page, 'left', [310, 200], [300, 200])],
       ];
       for (const [what, act, undoWhat, undo] of cases) {
         const turned = await frameAfter(page, act);
         const moved = sameView(turned, start0);
         assert.ok(moved !== true && moved > 8, `${what} turns the view (${moved})`);
         console.log(`${what}: the gears moved up to ${moved.toFixed(1)} pixels`);
         const back = await frameAfter(page, undo);
         assert.equal(sameView(back, start0), true, `${undoWhat} turns ${what} back (${sameView(back, turned)} from the turned view)`);
       }
       assert.equal(await page.evaluate(() => window.devicePixelRatio), 1, 'Ctrl and the wheel did not zoom the page');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });

test('the Alt + right drag moves every gear the same way, the Alt + middle drag brings them closer',
     {timeout: kTestMs}, async () => {
       const {page} = await start();
       await stopFrames(page);
       const still = await frameAfter(page, () => plainWheel(page));
       const moved = await frameAfter(page, () => altDrag(page, 'right', [300, 200], [340, 200]));
       const shifts = [0, 1, 2].map((channel) => {
         const p = centroidOf(still, channel), q = centroidOf(moved, channel);
         assert.ok(Math.abs(q.y - p.y) < 1.5, `gear ${channel + 1} not up or down`);
         return q.x - p.x;
       });
       shifts.forEach((shift, i) => assert.ok(shift > 10, `gear ${i + 1} to the right (${shift})`));
       assert.ok(Math.abs(shifts[0] - shifts[1]) < 2 && Math.abs(shifts[0] - shifts[2]) < 2, shifts.join(' '));
       const closer = await frameAfter(page, () => altDrag(page, 'middle', [300, 200], [340, 200]));
       assert.ok(centroidOf(closer, 0).pixels > centroidOf(moved, 0).pixels * 1.05, 'the red gear grows');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });

test('E stops the frames until something asks for one, and C lets them run again', {timeout: kTestMs}, async () => {
  const {page} = await start();
  const still = await stopFrames(page);
  const stopped = await frames(page);
  await sleep(1000);
  assert.equal(await frames(page), stopped, 'no frames while nothing asks');
  await page.keyboard.press('KeyX'); // a key alone draws nothing
  await sleep(1000);
  assert.equal(await frames(page), stopped);
  const asked = await frameAfter(page, () => plainWheel(page));
  assert.equal(await frames(page), stopped + 1, 'the wheel asked for one frame');
  assert.ok(differingShare(still, asked, 0) > 0.01);
  await page.keyboard.press('KeyC');
  await b.framesAtLeast(page, stopped + 30, 10000);
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});

test('F makes the canvas the full-screen element at the screen\'s size, and F again brings it back',
     {timeout: kTestMs}, async () => {
       const {page, lines} = await start();
       const state = () => page.evaluate(() => {
         const c = document.getElementById('canvas');
         return {full: document.fullscreenElement === c, width: c.width, height: c.height,
                 screen: [Math.round(window.innerWidth * devicePixelRatio), Math.round(window.innerHeight * devicePixelRatio)]};
       });
       await page.keyboard.press('KeyF');
       await b.within(10000, 'full screen', page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 9000}));
       await b.within(10000, 'the full-screen size', page.waitForFunction(
         () => document.getElementById('canvas').width === Math.round(innerWidth * devicePixelRatio), {timeout: 9000}));
       const full = await state();
       assert.equal(full.full, true);
       assert.deepEqual([full.width, full.height], full.screen);
       await b.framesAtLeast(page, (await frames(page)) + 5);
       await page.keyboard.press('KeyF');
       await b.within(10000, 'back from full screen', page.waitForFunction(
         () => document.fullscreenElement === null && document.getElementById('canvas').width === 640, {timeout: 9000}));
       const back = await state();
       assert.deepEqual([back.full, back.width, back.height], [false, 640, 480]);
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       assert.deepEqual(printed(lines), [], 'full screen was not refused');
       await page.close();
     });

test('a hidden tab gets no updates, and they resume when it is shown again', {timeout: kTestMs}, async () => {
  const {page} = await start();
  const other = await shared.browser.newPage();
  await other.bringToFront();
  await b.within(10000, 'the page hidden', page.waitForFunction(() => document.visibilityState === 'hidden', {timeout: 9000}));
  const hiddenAt = await b.settled(page, 300, 5000);
  await sleep(1000);
  assert.equal(await frames(page), hiddenAt, 'no frames while hidden');
  await other.close();
  await page.bringToFront();
  await b.framesAtLeast(page, hiddenAt + 10, 10000);
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});

// Headless Chromium grants every request that puppeteer's keys make, so the page's canvas
// refuses here as a browser does outside the user-activation window.
test('full screen refused by the browser: one line, and the canvas and the loop go on as they were',
     {timeout: kTestMs}, async () => {
       const {page, lines} = await start();
       await page.evaluate(() => {
         document.getElementById('canvas').requestFullscreen = () =>
           Promise.reject(new DOMException('Permissions check failed', 'NotAllowedError'));
       });
       await page.keyboard.press('KeyF');
       const refused = await waitForLine(lines, 'zyr: the browser refused full screen', 0, 5000);
       assert.ok(refused >= 0, lines.join('\n'));
       assert.deepEqual(await page.evaluate(() => [document.fullscreenElement, document.getElementById('canvas').width]), [null, 640]);
       await b.framesAtLeast(page, (await frames(page)) + 10, 10000);
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       assert.equal(printed(lines).length, 1, printed(lines).join('\n'));
       await page.close();
     });
