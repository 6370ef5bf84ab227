// A page of the web build run as a program, for the end-to-end tests' web target
// (tests/support/web_target.cpp):
//   node page_driver.mjs PAGE_DIR PAGE [ARG...]
// serves PAGE_DIR, opens PAGE in one headless Chromium with the arguments as the address's query
// (PAGE?ARG1&ARG2, each percent-encoded, as the pages read their command line), writes what the
// page's program prints to its own standard output (console.log) and standard error
// (console.error), and ends with the exit status the page shows once the program ends.
//
// With VELMO_PAGE_DRIVER_DIR set, the tests act on the page through two named pipes in that
// folder, which the test made: it writes each request to "requests" as one line, "N REQUEST", and
// the driver answers each, in order, on "replies" with one line, "N ok ANSWER" or "N error WHY"
// (a backslash, a newline and a carriage return escaped as \\, \n and \r). The requests:
//   act ACT        one of the tests' neutral acts (tests/support/target.h), as Chromium's own
//                  keyboard, mouse and wheel: key NAME, keyDown NAME, keyUp NAME (a key by the
//                  tests' name: a letter, a digit, space, Escape, shift, ctrl, alt), buttonDown N,
//                  buttonUp N, click N (1 left, 2 middle, 3 right, 8 back, 9 forward), wheelUp,
//                  wheelDown, wheelLeft, wheelRight, to X Y (the pointer to (X, Y) of the canvas)
//   park           the pointer to the page's corner, off the canvas
//   capture PATH   the canvas's drawing buffer as a PNG file at PATH
//   title          the page's title
//   placement      the canvas's place and size on the page, in CSS pixels: "X Y WIDTH HEIGHT"
//   ticks          the processor time, in seconds, of the tasks that the page's main thread ran
//   close          the close request of the page's tab: its pagehide event, the page staying
// The driver writes browser.pid there (the browser's process group, for the test to end should
// the driver be killed), keeps the browser's profile there, and takes the keyboard layout from a
// file "layout" ("fr": the labels of the US Q and A places swap; "de": AltGr and the dead acute,
// as the acts name them) when the test wrote one.
// VELMO_PAGE_VIEWPORT (WIDTHxHEIGHT) is the page's viewport, which full screen covers. With
// VELMO_PAGE_DRIVER_LAST_FRAME set, the canvas as the program left it goes to that PNG file once
// the program has ended (the page keeps its last frame).
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import * as b from './browser.mjs';

const [pageDir, pageName, ...programArgs] = process.argv.slice(2);
const controlDir = process.env.VELMO_PAGE_DRIVER_DIR || '';
const [viewWidth, viewHeight] = (process.env.VELMO_PAGE_VIEWPORT || '1024x768').split('x').map(Number);
// No run of the tests' lasts this long: the driver never outlives a test that lost it.
const kLifeMs = 15 * 60 * 1000;

function fail(why, status = 125) {
  process.stderr.write(`page_driver: ${why}\n`);
  process.exit(status);
}

if (!pageDir || !pageName) fail('usage: node page_driver.mjs PAGE_DIR PAGE [ARG...]', 2);
if (!fs.existsSync(path.join(pageDir, pageName))) fail(`no page ${pageName} in ${pageDir}`);

const layout = controlDir !== '' && fs.existsSync(path.join(controlDir, 'layout'))
  ? fs.readFileSync(path.join(controlDir, 'layout'), 'utf8').trim() : '';
const french = layout === 'fr';
const german = layout === 'de';

// Chromium's modifier bits in its input events; AltGr has none there, and is the driver's own.
const kAlt = 1, kCtrl = 2, kMeta = 4, kShift = 8, kAltGr = 16;
const kChromiumModifiers = kAlt | kCtrl | kMeta | kShift;

// The keys by the names the acts give them, as KeyboardEvent's code and key, Windows' virtual
// key code and, for a modifier, its bit.
const kNamedKeys = {
  space: {code: 'Space', key: ' ', vk: 32},
  Escape: {code: 'Escape', key: 'Escape', vk: 27},
  Return: {code: 'Enter', key: 'Enter', vk: 13, text: '\r'},
  Tab: {code: 'Tab', key: 'Tab', vk: 9},
  BackSpace: {code: 'Backspace', key: 'Backspace', vk: 8},
  Caps_Lock: {code: 'CapsLock', key: 'CapsLock', vk: 20, lock: true},
  Delete: {code: 'Delete', key: 'Delete', vk: 46},
  Left: {code: 'ArrowLeft', key: 'ArrowLeft', vk: 37},
  Up: {code: 'ArrowUp', key: 'ArrowUp', vk: 38},
  Right: {code: 'ArrowRight', key: 'ArrowRight', vk: 39},
  Down: {code: 'ArrowDown', key: 'ArrowDown', vk: 40},
  Home: {code: 'Home', key: 'Home', vk: 36},
  End: {code: 'End', key: 'End', vk: 35},
  Page_Up: {code: 'PageUp', key: 'PageUp', vk: 33},
  Page_Down: {code: 'PageDown', key: 'PageDown', vk: 34},
  equal: {code: 'Equal', key: '=', vk: 187},
  shift: {code: 'ShiftLeft', key: 'Shift', vk: 16, bit: kShift, location: 1},
  Shift_L: {code: 'ShiftLeft', key: 'Shift', vk: 16, bit: kShift, location: 1},
  Shift_R: {code: 'ShiftRight', key: 'Shift', vk: 16, bit: kShift, location: 2},
  ctrl: {code: 'ControlLeft', key: 'Control', vk: 17, bit: kCtrl, location: 1},
  Control_L: {code: 'ControlLeft', key: 'Control', vk: 17, bit: kCtrl, location: 1},
  Control_R: {code: 'ControlRight', key: 'Control', vk: 17, bit: kCtrl, location: 2},
  alt: {code: 'AltLeft', key: 'Alt', vk: 18, bit: kAlt, location: 1},
  Alt_L: {code: 'AltLeft', key: 'Alt', vk: 18, bit: kAlt, location: 1},
  Alt_R: {code: 'AltRight', key: 'Alt', vk: 18, bit: kAlt, location: 2},
  super: {code: 'MetaLeft', key: 'Meta', vk: 91, bit: kMeta, location: 1},
  Super_L: {code: 'MetaLeft', key: 'Meta', vk: 91, bit: kMeta, location: 1},
};
// The German layout's own keys: AltGr, and the dead acute beside the number row, which starts a
// composition that the next letter ends, as the browser's input method does in an editable element.
const kGermanKeys = {
  ISO_Level3_Shift: {code: 'AltRight', key: 'AltGraph', vk: 18, bit: kAltGr, location: 2},
  dead_acute: {code: 'Equal', key: 'Dead', vk: 221, dead: '\u00b4', combining: '\u0301'},
};
const kGermanAltGr = {q: '@', e: '\u20ac'};
for (let n = 1; n <= 12; n++) kNamedKeys['F' + n] = {code: 'F' + n, key: 'F' + n, vk: 111 + n};

// On the French layout the keys in the US A and Q places have each other's labels.
const kFrenchPlaces = {a: 'KeyQ', q: 'KeyA'};
const kShiftedDigits = ')!@#$%^&*(';

// What pressing the named key sends with these modifiers held.
function keyOf(name, modifiers) {
  if (kNamedKeys[name]) return kNamedKeys[name];
  if (german && kGermanKeys[name]) return kGermanKeys[name];
  if (german && modifiers & kAltGr && kGermanAltGr[name]) {
    return {code: 'Key' + name.toUpperCase(), key: kGermanAltGr[name], vk: name.toUpperCase().charCodeAt(0)};
  }
  if (/^[a-zA-Z]$/.test(name)) {
    const lower = name.toLowerCase();
    const code = french && kFrenchPlaces[lower] ? kFrenchPlaces[lower] : 'Key' + lower.toUpperCase();
    const upper = Boolean(modifiers & kShift) !== input.capsLock;
    return {code, key: upper ? lower.toUpperCase() : lower, vk: lower.toUpperCase().charCodeAt(0)};
  }
  if (/^[0-9]$/.test(name)) {
    return {code: 'Digit' + name, key: modifiers & kShift ? kShiftedDigits[Number(name)] : name, vk: 48 + Number(name)};
  }
  return null;
}

// The keyboard and mouse as Chromium's input sees them.
const input = {
  session: null,
  modifiers: 0,
  buttons: 0, // MouseEvent.buttons: 1 left, 2 right, 4 middle
  x: 0,
  y: 0,
  held: new Map(), // key name to its auto-repeat timer
  dead: null, // the dead key whose composition the next key ends
  capsLock: false, // Caps Lock's lock is on: letters type capitals, or small ones with Shift
};

const kButtons = {1: ['left', 1], 2: ['middle', 4], 3: ['right', 2], 8: ['back', 8], 9: ['forward', 16]};
// A wheel notch: Chromium's 120 pixels on Linux.
const kWheelStep = 120;
// The keyboard repeats a held key as X's does by default: after 660 ms, 25 times a second.
const kRepeatDelayMs = 660, kRepeatMs = 40;

async function keyEvent(type, key, repeat = false, typed = true) {
  const printable = key.text || (key.key.length === 1 ? key.key : '');
  const text = typed && type === 'keyDown' && !(input.modifiers & (kCtrl | kAlt | kMeta)) ? printable : '';
  await input.session.send('Input.dispatchKeyEvent', {
    type: type === 'keyDown' && text === '' ? 'rawKeyDown' : type,
    modifiers: input.modifiers & kChromiumModifiers,
    key: key.key,
    code: key.code,
    windowsVirtualKeyCode: key.vk,
    nativeVirtualKeyCode: key.vk,
    text,
    unmodifiedText: text,
    autoRepeat: repeat,
    location: key.location || 0,
  });
}

async function keyDown(name) {
  const key = keyOf(name, input.modifiers);
  if (!key) throw new Error(`no key named ${name}`);
  if (key.bit) input.modifiers |= key.bit;
  if (key.lock) input.capsLock = !input.capsLock;
  const dead = input.dead;
  if (dead && !key.bit) {
    // The key after a dead key: its letter and the accent, composed, end the composition.
    input.dead = null;
    await keyEvent('keyDown', key, false, false);
    await input.session.send('Input.insertText', {text: (key.key + dead.combining).normalize('NFC')});
    return;
  }
  await keyEvent('keyDown', key);
  if (key.dead) {
    input.dead = key;
    await input.session.send('Input.imeSetComposition', {text: key.dead, selectionStart: 1, selectionEnd: 1});
    return;
  }
  if (!key.bit && !input.held.has(name)) {
    const repeat = () => {
      input.held.set(name, setTimeout(repeat, kRepeatMs));
      keyEvent('keyDown', keyOf(name, input.modifiers), true).catch(() => {});
    };
    input.held.set(name, setTimeout(repeat, kRepeatDelayMs));
  }
}

async function keyUp(name) {
  const key = keyOf(name, input.modifiers);
  if (!key) throw new Error(`no key named ${name}`);
  clearTimeout(input.held.get(name));
  input.held.delete(name);
  if (key.bit) input.modifiers &= ~key.bit;
  await keyEvent('keyUp', key);
}

async function mouse(type, extra = {}) {
  await input.session.send('Input.dispatchMouseEvent', {
    type, x: input.x, y: input.y, modifiers: input.modifiers & kChromiumModifiers, buttons: input.buttons, ...extra,
  });
}

async function canvasRect(page) {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
}

async function button(number, down) {
  const [name, bit] = kButtons[number] || [];
  if (!name) throw new Error(`no button ${number}`);
  input.buttons = down ? input.buttons | bit : input.buttons & ~bit;
  await mouse(down ? 'mousePressed' : 'mouseReleased', {button: name, clickCount: 1});
}

// The name of the button held first, which Chromium's motion events carry.
function heldButton() {
  if (input.buttons & 1) return 'left';
  if (input.buttons & 4) return 'middle';
  if (input.buttons & 2) return 'right';
  if (input.buttons & 8) return 'back';
  if (input.buttons & 16) return 'forward';
  return 'none';
}

// One act: its kind and its arguments, in words.
async function perform(page, act) {
  const [kind, ...args] = act.trim().split(/\s+/);
  if (kind === 'key' || kind === 'keyDown') await keyDown(args[0]);
  if (kind === 'key' || kind === 'keyUp') await keyUp(args[0]);
  if (kind === 'key' || kind === 'keyDown' || kind === 'keyUp') return;
  if (kind === 'buttonDown' || kind === 'click') await button(Number(args[0]), true);
  if (kind === 'buttonUp' || kind === 'click') await button(Number(args[0]), false);
  if (kind === 'buttonDown' || kind === 'buttonUp' || kind === 'click') return;
  if (kind === 'wheelUp' || kind === 'wheelDown') {
    await mouse('mouseWheel', {deltaX: 0, deltaY: kind === 'wheelUp' ? -kWheelStep : kWheelStep});
  } else if (kind === 'wheelLeft' || kind === 'wheelRight') {
    await mouse('mouseWheel', {deltaX: kind === 'wheelLeft' ? -kWheelStep : kWheelStep, deltaY: 0});
  } else if (kind === 'to') {
    const rect = await canvasRect(page);
    const x = rect.left + Number(args[0]), y = rect.top + Number(args[1]);
    if (!Number.isFinite(x) || !Number.isFinite(y)) throw new Error(`no place in: ${act}`);
    await pointerTo(x, y);
  } else {
    throw new Error(`no act ${act}`);
  }
}

async function pointerTo(x, y) {
  input.x = x;
  input.y = y;
  await mouse('mouseMoved', {button: heldButton()});
}

async function capture(page, file) {
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  const data = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  fs.writeFileSync(file + '.new', data);
  fs.renameSync(file + '.new', file);
  return '';
}

async function answer(page, request) {
  const space = request.indexOf(' ');
  const operation = space < 0 ? request : request.slice(0, space);
  const rest = space < 0 ? '' : request.slice(space + 1);
  if (operation === 'act') {
    await perform(page, rest);
    return '';
  }
  if (operation === 'park') {
    await pointerTo(0, 0);
    return '';
  }
  if (operation === 'capture') return capture(page, rest);
  if (operation === 'title') return page.evaluate(() => document.title);
  if (operation === 'placement') {
    const r = await canvasRect(page);
    return [r.left, r.top, r.width, r.height].map(Math.round).join(' ');
  }
  if (operation === 'ticks') {
    const {metrics} = await input.session.send('Performance.getMetrics');
    const task = metrics.find((m) => m.name === 'TaskDuration');
    if (!task) throw new Error('Chromium gives no TaskDuration');
    return String(task.value);
  }
  if (operation === 'close') {
    // The tab's close button gives the page its pagehide event and takes it away; the driver
    // gives the event alone, so that what the program does in it can be seen.
    await page.evaluate(() => { window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false})); });
    return '';
  }
  throw new Error(`no operation ${operation}`);
}

// The pipes' lines: \\, \n and \r stand for a backslash, a newline and a carriage return.
const escaped = (text) => text.replace(/[\\\n\r]/g, (c) => ({'\\': '\\\\', '\n': '\\n', '\r': '\\r'})[c]);
const unescaped = (text) => text.replace(/\\(.)/g, (_, c) => ({n: '\n', r: '\r'})[c] || c);

// The requests, answered one at a time in their order, once the page is there. Each pipe is
// opened without waiting: the test holds both ends of each open for the whole test.
function answerRequests(page) {
  const open = (name, flags) => fs.openSync(path.join(controlDir, name), flags | fs.constants.O_NONBLOCK);
  const requests = new net.Socket({fd: open('requests', fs.constants.O_RDONLY), readable: true, writable: false});
  const replies = new net.Socket({fd: open('replies', fs.constants.O_WRONLY), readable: false, writable: true});
  replies.on('error', () => {}); // the test has ended
  let unread = '';
  let queue = Promise.resolve();
  requests.setEncoding('utf8');
  requests.on('data', (chunk) => {
    unread += chunk;
    for (let end = unread.indexOf('\n'); end >= 0; end = unread.indexOf('\n')) {
      const line = unread.slice(0, end);
      unread = unread.slice(end + 1);
      const space = line.indexOf(' ');
      const number = line.slice(0, space), request = unescaped(line.slice(space + 1));
      queue = queue.then(async () => {
        let reply;
        try {
          reply = 'ok ' + escaped(await b.within(30000, 'the page\'s answer', answer(page, request)));
        } catch (e) {
          reply = 'error ' + escaped(e && e.message ? e.message : String(e));
        }
        replies.write(`${number} ${reply}\n`);
      });
    }
  });
}

// Lines the page's own scripts write, leaving out the browser's messages (a resource not found,
// the GPU driver's remarks), which name no script, and Chromium's WebGL remarks.
function fromThePage(message) {
  let script = '';
  try {
    script = new URL(message.location().url || '').pathname;
  } catch (e) {
    script = '';
  }
  return /\.(html|js)$/.test(script) && !message.text().startsWith('[.WebGL-');
}

async function main() {
  const lifeTimer = setTimeout(() => fail(`the page ran longer than ${kLifeMs} ms`), kLifeMs);
  lifeTimer.unref();
  const server = await b.serve(pageDir);
  const profile = controlDir ? path.join(controlDir, 'profile') : fs.mkdtempSync(path.join(os.tmpdir(), 'page-driver-'));
  const browser = await b.within(60000, 'starting Chromium', b.launch({
    viewport: {width: viewWidth, height: viewHeight},
    args: [`--window-size=${viewWidth},${viewHeight}`],
    userDataDir: profile,
  }));
  const end = async (status) => {
    await browser.close().catch(() => {});
    server.close();
    if (!controlDir) fs.rmSync(profile, {recursive: true, force: true});
    process.exit(status);
  };
  if (controlDir && browser.process()) fs.writeFileSync(path.join(controlDir, 'browser.pid'), String(browser.process().pid));
  const page = (await browser.pages())[0] || await browser.newPage();
  page.on('console', (message) => {
    if (!fromThePage(message)) return;
    const out = message.type() === 'error' || message.type() === 'warn' ? process.stderr : process.stdout;
    out.write(message.text() + '\n');
  });
  page.on('pageerror', (error) => process.stderr.write('page error: ' + error.message + '\n'));
  // Staying on the page lets its program end by itself after a close request.
  page.on('dialog', (dialog) => dialog.dismiss().catch(() => {}));
  const closed = new Promise((resolve) => page.once('close', resolve));
  input.session = await page.createCDPSession();
  // The processor time of the page's main thread, where its program runs (the ticks request).
  await input.session.send('Performance.enable', {timeDomain: 'threadTicks'});
  if (french) {
    // The browser's layout map, as the French layout gives it.
    await page.evaluateOnNewDocument(() => {
      if (!navigator.keyboard || !navigator.keyboard.getLayoutMap) return;
      const own = navigator.keyboard.getLayoutMap.bind(navigator.keyboard);
      navigator.keyboard.getLayoutMap = async () => {
        const map = new Map(await own());
        map.set('KeyQ', 'a');
        map.set('KeyA', 'q');
        return map;
      };
    });
  }
  const query = programArgs.map((a) => encodeURIComponent(a)).join('&');
  await b.within(60000, 'loading the page', page.goto(server.url(pageName) + (query ? '?' + query : '')));
  await page.bringToFront();
  // A test that ended without ending its program leaves the driver to init: it ends too.
  const parent = process.ppid;
  setInterval(() => {
    if (process.ppid !== parent) end(125);
  }, 500);
  if (controlDir) answerRequests(page);
  const status = await Promise.race([
    page.waitForFunction(() => document.body && document.body.hasAttribute('data-exit-status'),
                         {polling: 'mutation', timeout: 0})
        .then(() => page.evaluate(() => Number(document.body.getAttribute('data-exit-status'))))
        .catch(() => null), // the page went
    closed.then(() => null),
  ]);
  if (status === null) {
    process.stderr.write('page_driver: the page was closed before its program ended\n');
    await end(3);
  }
  // What the program printed last may still be on its way from the browser.
  await new Promise((resolve) => setTimeout(resolve, 200));
  if (process.env.VELMO_PAGE_DRIVER_LAST_FRAME) {
    try {
      await capture(page, process.env.VELMO_PAGE_DRIVER_LAST_FRAME);
    } catch (e) {
      process.stderr.write(`page_driver: no last frame: ${e.message}\n`);
    }
  }
  await end(status);
}

main().catch((error) => fail(error && error.stack ? error.stack : String(error)));
