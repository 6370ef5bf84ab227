// velmo's page as its users meet it, in headless Chromium: a phone's touch screen with the page's
// on-screen keys, a canvas that fits small and large windows and tells the program each new size,
// the focus that decides whether keys and the wheel go to velmo or scroll the page, the page's
// own notices (opened as a file, no WebGL), its accessibility tree, its bounded output, and
// addresses that no command line can be.
//   node velmo_web_page_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import path from 'node:path';
import {test} from 'node:test';

import * as b from './browser.mjs';
import {pageSession} from './session.mjs';
import {canvasPixels, centroidOf} from './image.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kTestMs = 90000;
const shared = pageSession(webDir);

const {sleep, frames} = b;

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

const canvasBox = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return {left: r.left, top: r.top, width: r.width, height: r.height, drawable: [c.width, c.height],
          scrollWidth: document.documentElement.scrollWidth, innerWidth, innerHeight};
});

async function waitFor(lines, prefix, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (lines.some((line) => line.startsWith(prefix))) return true;
    await sleep(50);
  }
  return false;
}

// A new page of the shared browser, its viewport width x height, at path on the shared server,
// with the lines its program prints gathered.
async function openAt(width, height, path) {
  const page = await shared.browser.newPage();
  await page.setViewport({width, height});
  const lines = [];
  b.collectLines(page, lines);
  await page.goto(shared.server.url(path));
  return {page, lines};
}

// A phone: 360 x 560 CSS pixels at ratio 2, touch only, laid out by the page's viewport.
async function openOnPhone(args = []) {
  const page = await shared.browser.newPage();
  await page.emulate({viewport: {width: 360, height: 560, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
                      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
  const session = await page.createCDPSession();
  await session.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  const lines = [];
  b.collectLines(page, lines);
  const query = args.map((a) => encodeURIComponent(a)).join('&');
  await b.within(30000, 'loading the page', page.goto(shared.server.url('velmo.html') + (query ? '?' + query : '')));
  await b.framesAtLeast(page, 2);
  return {page, session, lines};
}

async function touch(session, type, points) {
  await session.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y]) => ({x, y}))});
}

async function tapButton(page, session, selector) {
  const r = await page.$eval(selector, (e) => {
    const box = e.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  });
  await touch(session, 'touchStart', [r]);
  await touch(session, 'touchEnd', []);
}

async function touchDrag(page, session, from, to) {
  const box = await canvasBox(page);
  const at = ([x, y]) => [box.left + x, box.top + y];
  await touch(session, 'touchStart', [at(from)]);
  for (let step = 1; step <= 4; step++) {
    await touch(session, 'touchMove', [at([from[0] + (to[0] - from[0]) * step / 4, from[1] + (to[1] - from[1]) * step / 4])]);
  }
  await touch(session, 'touchEnd', []);
}

async function frameAfter(page, act) {
  const before = await frames(page);
  await act();
  await b.within(10000, 'a frame after the act', page.waitForFunction((n) => Module.zyrFrames > n, {polling: 20}, before));
  await settled(page);
  return canvasPixels(page);
}

function largestMove(a, c) {
  let worst = 0;
  for (let channel = 0; channel < 3; channel++) {
    const p = centroidOf(a, channel), q = centroidOf(c, channel);
    worst = Math.max(worst, Math.hypot(p.x - q.x, p.y - q.y));
  }
  return worst;
}

test('on a phone the page is laid out at the phone\'s width and the canvas fits it', {timeout: kTestMs}, async () => {
  const {page} = await openOnPhone();
  const box = await canvasBox(page);
  assert.equal(box.innerWidth, 360, 'the viewport meta lays the page out at the device width');
  assert.ok(box.scrollWidth <= 360, `nothing sticks out sideways (${box.scrollWidth})`);
  assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.02 && box.width <= 360 - 32, JSON.stringify(box));
  assert.deepEqual(box.drawable, [Math.round(box.width * 2), Math.round(box.height * 2)]);
  assert.equal(await page.$eval('#touch', (e) => getComputedStyle(e).display), 'block', 'the on-screen keys are shown');
  await page.close();
});

test('on a phone a finger drags as the left button, with Alt from the page turning the view, and the on-screen keys are velmo\'s',
     {timeout: kTestMs}, async () => {
       const {page, session, lines} = await openOnPhone();
       await page.evaluate(() => {
         window.keysSeen = [];
         document.getElementById('canvas').addEventListener('keydown', (e) => keysSeen.push(e.code));
       });
       await tapButton(page, session, '[data-key="KeyE"]');
       await settled(page);
       // A plain touch is a left click: velmo echoes it, and asks for no frame.
       const box = await canvasBox(page);
       await touch(session, 'touchStart', [[box.left + 50, box.top + 50]]);
       await touch(session, 'touchEnd', []);
       assert.ok(await waitFor(lines, 'Event: mouse key up', 5000), lines.join('\n'));
       assert.deepEqual(lines.slice(0, 6), ['Event: mouse key down', 'Modifiers: ', 'Buttons: left ',
                                            'Event: mouse key up', 'Modifiers: ', 'Buttons: ']);
       await tapButton(page, session, '[data-hold="alt"]');
       assert.equal(await page.$eval('[data-hold="alt"]', (e) => e.getAttribute('aria-pressed')), 'true');
       const still = await frameAfter(page, () => touchDrag(page, session, [100, 100], [100, 105]));
       const turned = await frameAfter(page, () => touchDrag(page, session, [100, 105], [100, 135]));
       assert.ok(largestMove(still, turned) > 8, `an Alt drag with a finger turns the view (${largestMove(still, turned)})`);
       assert.ok(lines.some((line) => line === 'Modifiers: alt '), 'the held Alt is in the button\'s flags');
       // The finger as the right button moves the view sideways.
       await tapButton(page, session, '[data-touch="right"]');
       const moved = await frameAfter(page, () => touchDrag(page, session, [100, 100], [130, 100]));
       const shift = centroidOf(moved, 0).x - centroidOf(turned, 0).x;
       assert.ok(shift > 10, `an Alt drag as the right button moves the view right (${shift} device pixels)`);
       assert.ok(lines.some((line) => line === 'Buttons: right '), lines.slice(-6).join('\n'));
       // Every on-screen key gives its key on the canvas.
       const keys = await page.$$eval('[data-key]', (all) => all.map((e) => e.getAttribute('data-key')));
       for (const code of keys.filter((k) => !['Escape', 'KeyF', 'KeyE'].includes(k))) {
         await tapButton(page, session, `[data-key="${code}"]`);
       }
       assert.deepEqual(await page.evaluate(() => keysSeen), ['KeyE'].concat(keys.filter((k) => !['Escape', 'KeyF', 'KeyE'].includes(k))));
       assert.ok(await waitFor(lines, 'Frames per second: ', 5000), 'A from the page switched the meter on');
       await tapButton(page, session, '[data-key="Escape"]');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });

test('on a phone a swipe on the canvas is velmo\'s, and one on the text below it scrolls the page', {timeout: kTestMs}, async () => {
  const {page, session} = await openOnPhone();
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > innerHeight + 100), 'the page is taller than the phone');
  const swipe = async (x, y) => {
    await touch(session, 'touchStart', [[x, y]]);
    for (let step = 1; step <= 10; step++) {
      await touch(session, 'touchMove', [[x, y - step * 15]]);
      await sleep(16);
    }
    await touch(session, 'touchEnd', []);
  };
  const box = await canvasBox(page);
  await swipe(box.left + box.width / 2, box.top + box.height - 10);
  await sleep(500);
  assert.equal(await page.evaluate(() => scrollY), 0, 'a swipe on the canvas does not scroll');
  const text = await page.$eval('#keys', (e) => { const r = e.getBoundingClientRect(); return [r.left + 20, Math.min(r.top + 10, innerHeight - 20)]; });
  await swipe(text[0], text[1]);
  await b.within(5000, 'the page scrolled', page.waitForFunction(() => scrollY > 50, {polling: 50}));
  await page.close();
});

// The probe with --text prints each character its text handler gets. Its keys and the focus rule
// stay the canvas's while zyr's hidden text element holds the focus in the canvas's place.
test('a program that takes text has it from zyr\'s text element, under the canvas\'s focus rule', {timeout: kTestMs}, async () => {
  const page = await shared.browser.newPage();
  // In the order of Tab, as velmo's page has it.
  await page.evaluateOnNewDocument(() => document.addEventListener('DOMContentLoaded', () => {
    document.getElementById('canvas').tabIndex = 0;
  }));
  const lines = [];
  b.collectLines(page, lines);
  await page.goto(shared.server.url('zyr_probe.html') + '?--text');
  await b.framesAtLeast(page, 2);
  const events = () => lines.join('\n').split('\n').filter((l) => /^(key|text) /.test(l));
  const eventsAfter = async (act, count) => {
    lines.length = 0;
    await act();
    const end = Date.now() + 5000;
    while (events().length < count && Date.now() < end) await sleep(50);
    await sleep(200); // nothing more comes: no key or text twice
    return events();
  };
  const focus = () => page.evaluate(() => {
    const active = document.activeElement, canvas = document.getElementById('canvas');
    return active === canvas ? 'canvas' : active === canvas.nextElementSibling ? active.tagName : active.tagName + ' elsewhere';
  });
  assert.equal(await focus(), 'TEXTAREA', 'the text element has the focus when the page opens');
  assert.deepEqual(await eventsAfter(() => page.keyboard.press('KeyA'), 3), ['key 65 256', 'text 97', 'key 65 257']);
  // An input method's text comes with no key of its own.
  assert.deepEqual(await eventsAfter(() => page.keyboard.sendCharacter('\u20ac'), 1), ['text 8364']);
  // A click beside the canvas takes the focus away, a click on it gives it back.
  await page.mouse.click(3, 3);
  assert.equal(await focus(), 'BODY elsewhere');
  assert.deepEqual(await eventsAfter(() => page.keyboard.press('KeyB'), 1), []);
  const box = await canvasBox(page);
  await page.mouse.click(box.left + 10, box.top + 10);
  assert.equal(await focus(), 'TEXTAREA');
  assert.deepEqual(await eventsAfter(() => page.keyboard.press('KeyC'), 3), ['key 67 256', 'text 99', 'key 67 257']);
  // Tab reaches the text element in the canvas's place, and Shift and Tab leave it backwards.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focus(), 'BODY elsewhere');
  await page.keyboard.press('Tab');
  assert.equal(await focus(), 'TEXTAREA');
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});

// The probe prints each size its resize handler gets.
test('the canvas is 640 x 480 where there is room, fits a 320 x 240 window, and each size reaches the resize handler',
     {timeout: kTestMs}, async () => {
       const {page, lines} = await openAt(1600, 1200, 'zyr_probe.html');
       await b.framesAtLeast(page, 2);
       let box = await canvasBox(page);
       assert.deepEqual([box.width, box.height, ...box.drawable], [640, 480, 640, 480]);
       await page.setViewport({width: 320, height: 240});
       await b.within(10000, 'the smaller canvas', page.waitForFunction(() => document.getElementById('canvas').width < 320, {polling: 20}));
       await b.framesAtLeast(page, (await frames(page)) + 3);
       await sleep(300);
       box = await canvasBox(page);
       assert.ok(box.scrollWidth <= 320, `no sideways scrolling (${box.scrollWidth})`);
       assert.ok(box.height <= 240 && Math.abs(box.width / box.height - 4 / 3) < 0.02, JSON.stringify(box));
       assert.deepEqual(box.drawable, [Math.round(box.width), Math.round(box.height)]);
       const resizes = lines.join('\n').split('\n').filter((l) => l.startsWith('resize '));
       assert.equal(resizes[0], 'resize 640 480');
       assert.equal(resizes[resizes.length - 1], `resize ${box.drawable[0]} ${box.drawable[1]}`, resizes.join(', '));
       await page.setViewport({width: 1600, height: 1200});
       await b.within(10000, 'the canvas back at 640', page.waitForFunction(() => document.getElementById('canvas').width === 640, {polling: 20}));
       await page.close();
     });

test('keys and the wheel go to velmo while the canvas has the focus, and scroll the page when it has not',
     {timeout: kTestMs}, async () => {
       const {page, lines} = await openAt(800, 300, 'velmo.html');
       await b.framesAtLeast(page, 2);
       const focused = () => page.evaluate(() => document.activeElement === document.getElementById('canvas'));
       assert.equal(await focused(), true, 'the canvas has the focus when the page opens');
       assert.equal(await page.$eval('#canvas', (c) => c.tabIndex), 0, 'zyr made it focusable');
       // A click beside the canvas (on the page's margin) takes the focus away: keys and the
       // wheel are the page's then.
       await page.mouse.click(5, 5);
       assert.equal(await focused(), false);
       await page.keyboard.press('KeyA');
       await page.keyboard.press('PageDown');
       await b.within(5000, 'Page Down scrolled', page.waitForFunction(() => scrollY > 100, {polling: 50}));
       await page.evaluate(() => scrollTo(0, 0));
       await page.mouse.move(300, 150);
       await page.mouse.wheel({deltaY: 200});
       await b.within(5000, 'the wheel scrolled', page.waitForFunction(() => scrollY > 0, {polling: 50}));
       await page.keyboard.press('Escape');
       await sleep(1200);
       assert.equal(await page.evaluate(() => document.body.hasAttribute('data-exit-status')), false, 'Escape did not reach velmo');
       assert.equal(lines.some((l) => l.startsWith('Frames per second')), false, 'nor A');
       // A click on the canvas gives it the focus back: keys are velmo's, and scroll nothing.
       await page.evaluate(() => scrollTo(0, 0));
       const box = await canvasBox(page);
       await page.mouse.click(box.left + 10, box.top + 10);
       assert.equal(await focused(), true);
       await page.keyboard.press('PageDown');
       await page.mouse.move(box.left + 100, box.top + 100);
       await page.mouse.wheel({deltaY: 200});
       await sleep(300);
       assert.equal(await page.evaluate(() => scrollY), 0, 'Page Down and the wheel stayed with velmo');
       await page.keyboard.press('KeyA');
       assert.ok(await waitFor(lines, 'Frames per second: ', 5000), 'A reached velmo');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       await page.close();
     });

test('the canvas opens at the size asked for, the program is told of its focus going and coming and of the tab hidden and shown, and sees full screen left by the browser',
     {timeout: kTestMs}, async () => {
       const {page, lines} = await openAt(1024, 768, 'zyr_probe.html?--window-state&--size&400&300');
       await b.framesAtLeast(page, 2);
       const opened = await canvasBox(page);
       assert.deepEqual([opened.width, opened.height, ...opened.drawable], [400, 300, 400, 300], 'the size asked for');
       // The probe's focus, visibility and full-screen lines so far, once count of them have come.
       const told = async (count) => {
         const end = Date.now() + 10000;
         let found = [];
         while (Date.now() < end) {
           found = lines.join('\n').split('\n').filter((l) => /^(focus|visible|fullscreen) /.test(l));
           if (found.length >= count) break;
           await sleep(50);
         }
         return found;
       };
       const focusAndVisibility = ['focus 1'];
       assert.deepEqual(await told(1), focusAndVisibility, 'the canvas has the focus as the page opens');
       // A click on the page's margin takes the focus from the canvas; one on the canvas gives it back.
       await page.mouse.click(5, 5);
       focusAndVisibility.push('focus 0');
       assert.deepEqual(await told(2), focusAndVisibility);
       const box = await canvasBox(page);
       await page.mouse.click(box.left + 10, box.top + 10);
       focusAndVisibility.push('focus 1');
       assert.deepEqual(await told(3), focusAndVisibility);
       const other = await shared.browser.newPage();
       await other.bringToFront();
       await b.within(10000, 'the page hidden', page.waitForFunction(() => document.visibilityState === 'hidden', {timeout: 9000}));
       // The page loses the focus with its tab, and gets it back with it.
       const hidden = await told(5);
       assert.deepEqual(hidden.slice(0, 3), focusAndVisibility);
       assert.deepEqual(hidden.slice(3).sort(), ['focus 0', 'visible 0'], hidden.join(', '));
       await other.close();
       await page.bringToFront();
       const shown = await told(7);
       assert.deepEqual(shown.slice(5).sort(), ['focus 1', 'visible 1'], shown.join(', '));
       const afterShown = shown.length;
       // Full screen by F; then the browser leaves it (as its Escape does) without the program asking.
       await page.keyboard.press('KeyF');
       await b.within(10000, 'full screen', page.waitForFunction(() => document.fullscreenElement !== null, {timeout: 9000}));
       await page.keyboard.press('KeyI');
       assert.equal((await told(afterShown + 1))[afterShown], 'fullscreen 1');
       await page.evaluate(() => document.exitFullscreen());
       await b.within(10000, 'out of full screen', page.waitForFunction(() => document.fullscreenElement === null, {timeout: 9000}));
       await page.keyboard.press('KeyI');
       assert.equal((await told(afterShown + 2))[afterShown + 1], 'fullscreen 0');
       await page.keyboard.press('Escape');
       assert.equal(await b.exitStatus(page), 0);
       assert.equal((await told(0)).length, afterShown + 2, 'nothing told twice');
       await page.close();
     });

test('opened as a file the page says to serve it over http, and without WebGL what the user can do',
     {timeout: kTestMs}, async () => {
       let page = await shared.browser.newPage();
       let lines = [];
       b.collectLines(page, lines);
       await page.goto('file://' + path.resolve(webDir, 'velmo.html'));
       await sleep(500);
       const fileNotice = await page.$eval('#notice', (e) => e.textContent);
       assert.match(fileNotice, /served over http/);
       assert.match(fileNotice, /make web/);
       assert.deepEqual(lines, [], 'no failed load of the program');
       await page.close();
       page = await shared.browser.newPage();
       lines = [];
       b.collectLines(page, lines);
       await page.evaluateOnNewDocument(() => {
         const own = HTMLCanvasElement.prototype.getContext;
         HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
           return /webgl/.test(type) ? null : own.call(this, type, ...rest);
         };
       });
       await page.goto(shared.server.url('velmo.html'));
       assert.equal(await b.exitStatus(page), 1);
       assert.deepEqual(lines, ['zyr: this browser gives the canvas no WebGL context']);
       assert.match(await page.$eval('#notice', (e) => e.textContent), /hardware acceleration/);
       await page.close();
     });

test('the accessibility tree has the canvas as a labelled image, the output as a log and the status as a live region',
     {timeout: kTestMs}, async () => {
       const {page} = await b.openVelmo(shared.browser, shared.server, ['5']);
       assert.equal(await b.exitStatus(page), 0);
       const session = await page.createCDPSession();
       const {nodes} = await session.send('Accessibility.getFullAXTree');
       const named = (role) => nodes.filter((n) => !n.ignored && n.role && n.role.value === role)
                                    .map((n) => ({name: n.name ? n.name.value : '',
                                                  live: (n.properties || []).find((p) => p.name === 'live')}));
       const images = named('image');
       assert.ok(images.some((n) => /gears/.test(n.name)), JSON.stringify(images));
       const logs = named('log');
       assert.ok(logs.length === 1 && logs[0].name === 'What velmo printed' && logs[0].live, JSON.stringify(logs));
       const status = named('status');
       assert.ok(status.length === 1 && status[0].live, JSON.stringify(status));
       const texts = nodes.filter((n) => !n.ignored && n.role && n.role.value === 'StaticText').map((n) => n.name.value);
       assert.ok(texts.includes('velmo ended with status 0'), `the status is in the tree as text: ${texts.join(' | ')}`);
       assert.ok(texts.some((t) => /WebGL/.test(t)), `and the canvas's fallback text: ${texts.join(' | ')}`);
       await page.close();
     });

test('the output keeps its last 1000 lines however many are printed', {timeout: kTestMs}, async () => {
  const {page} = await b.openVelmo(shared.browser, shared.server, []);
  await b.framesAtLeast(page, 2);
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const nodes = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'Nodes').value;
  const print = (from, count) => page.evaluate((from, count) => {
    for (let i = from; i < from + count; i++) Module.print('line ' + i);
  }, from, count);
  await print(0, 1000);
  await session.send('HeapProfiler.collectGarbage');
  const full = await nodes();
  await print(1000, 20000);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
  const text = await page.$eval('#output', (e) => e.textContent);
  const kept = text.split('\n').filter((l) => l !== '');
  assert.equal(kept.length, 1000);
  assert.deepEqual([kept[0], kept[999]], ['line 20000', 'line 20999']);
  await session.send('HeapProfiler.collectGarbage');
  const grown = (await nodes()) - full;
  assert.ok(grown < 100, `the page holds ${grown} more nodes after 20,000 more lines`);
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});

test('an address part that is no text, or holds a NUL, ends with status 2 and one line, before velmo starts',
     {timeout: kTestMs}, async () => {
       const cases = [
         ['%zz', "velmo: the address's part '%zz' is not percent-encoded text"],
         ['--stats%00junk&5', "velmo: the address's part '--stats%00junk' holds a NUL (%00), which no argument can"],
         ['5&%00', "velmo: the address's part '%00' holds a NUL (%00), which no argument can"],
       ];
       for (const [query, line] of cases) {
         const {page, lines} = await b.openVelmoQuery(shared.browser, shared.server, query);
         assert.equal(await b.exitStatus(page), 2, query);
         await sleep(300);
         assert.deepEqual(lines, [line], `${query}: one line and no page error`);
         assert.equal(await page.evaluate(() => window.Module.zyrFrames), undefined, `${query}: no window opened`);
         await page.close();
       }
     });

// Over the canvas the mouse's back and forward buttons are velmo's (it echoes them as buttons it
// does not name), and the browser does not go back to the page before.
test('the mouse\'s back and forward buttons over the canvas leave velmo\'s page where it is', {timeout: kTestMs}, async () => {
  const {page, lines} = await openAt(800, 600, 'velmo.html'); // from the new tab's blank page, which back would show
  await b.framesAtLeast(page, 2);
  const address = page.url();
  const box = await canvasBox(page);
  const session = await page.createCDPSession();
  const at = {x: box.left + 100, y: box.top + 100};
  for (const [button, bit] of [['back', 8], ['forward', 16]]) {
    await session.send('Input.dispatchMouseEvent', {type: 'mousePressed', ...at, button, buttons: bit, clickCount: 1});
    await session.send('Input.dispatchMouseEvent', {type: 'mouseReleased', ...at, button, buttons: 0, clickCount: 1});
  }
  await sleep(1000);
  assert.equal(page.url(), address);
  const before = await frames(page);
  await b.framesAtLeast(page, before + 2);
  const echoed = lines.join('\n').split('\n').filter((l) => /^(Event|Modifiers|Buttons):/.test(l));
  const echo = (kind) => [`Event: mouse key ${kind}`, 'Modifiers: ', 'Buttons: '];
  assert.deepEqual(echoed, [...echo('down'), ...echo('up'), ...echo('down'), ...echo('up')]);
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});

// The probe prints each button and motion as zyr gives it: x, y, the event (0x100 down, 0x101 up)
// and the flags (1 left, 2 right).
test('a finger and a pen reach the program as the mouse, at their places in window units', {timeout: kTestMs}, async () => {
  const page = await shared.browser.newPage();
  await page.emulate({viewport: {width: 360, height: 560, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
                      userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
  const session = await page.createCDPSession();
  await session.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  const lines = [];
  b.collectLines(page, lines);
  await page.goto(shared.server.url('zyr_probe.html'));
  await b.framesAtLeast(page, 2);
  const canvas = await canvasBox(page);
  // Half a pixel in, so that no rounding on the way moves a point to the next unit.
  const box = {left: canvas.left + 0.5, top: canvas.top + 0.5};
  const pointerLines = async (count) => {
    const end = Date.now() + 5000;
    let found = [];
    while (Date.now() < end) {
      found = lines.join('\n').split('\n').filter((l) => /^(button|move) /.test(l));
      if (found.length >= count) break;
      await sleep(50);
    }
    lines.length = 0;
    return found;
  };
  await touch(session, 'touchStart', [[box.left + 50, box.top + 60]]);
  await touch(session, 'touchMove', [[box.left + 55, box.top + 66]]);
  await touch(session, 'touchEnd', []);
  assert.deepEqual(await pointerLines(3), ['button 50 60 256 1', 'move 55 66 1', 'button 55 66 257 0']);
  // A second finger while the first touches is not a second mouse.
  await touch(session, 'touchStart', [[box.left + 20, box.top + 30]]);
  await touch(session, 'touchStart', [[box.left + 20, box.top + 30], [box.left + 100, box.top + 100]]);
  await touch(session, 'touchEnd', [[box.left + 20, box.top + 30]]);
  await touch(session, 'touchEnd', []);
  assert.deepEqual(await pointerLines(2), ['button 20 30 256 1', 'button 20 30 257 0']);
  const pen = (type, x, y, extra = {}) => session.send('Input.dispatchMouseEvent',
                                                       {type, x: box.left + x, y: box.top + y, pointerType: 'pen', ...extra});
  await pen('mousePressed', 70, 80, {button: 'left', buttons: 1, clickCount: 1});
  await pen('mouseMoved', 75, 85, {button: 'left', buttons: 1});
  await pen('mouseReleased', 75, 85, {button: 'left', buttons: 0, clickCount: 1});
  assert.deepEqual(await pointerLines(3), ['button 70 80 256 1', 'move 75 85 1', 'button 75 85 257 0']);
  // The page can make the finger another button.
  await page.evaluate(() => Module.zyrHold({touch: 'right'}));
  await touch(session, 'touchStart', [[box.left + 40, box.top + 40]]);
  await touch(session, 'touchEnd', []);
  assert.deepEqual(await pointerLines(2), ['button 40 40 256 2', 'button 40 40 257 0']);
  await page.close();
});
