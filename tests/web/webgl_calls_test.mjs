// WebGL calls per steady frame, counted in the page by wrapping the context's methods: velmo's
// page against the bench's bare loop of the same scene (web_bare.html), which velmo must not exceed.
//   node webgl_calls_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import * as b from './browser.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
let server, browser;

before(async () => {
  server = await b.serve(webDir);
  browser = await b.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// Before the page's scripts: every WebGL 1 method counts its calls, and each animation frame
// notes the count as it starts, so two neighbouring notes hold exactly one frame's calls.
function countCalls() {
  window.webglCalls = 0;
  window.webglCallsAtFrame = [];
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const descriptor = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
    const method = descriptor.value;
    proto[name] = function (...args) {
      window.webglCalls++;
      return method.apply(this, args);
    };
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    window.webglCallsAtFrame.push(window.webglCalls);
    callback(time);
  });
}

// The calls of each frame from the 20th to the 60th: past the start, when lists and buffers are made.
async function callsPerFrame(url, ready) {
  const page = await browser.newPage();
  const lines = [];
  b.collectLines(page, lines);
  await page.evaluateOnNewDocument(countCalls);
  await b.within(30000, 'loading ' + url, page.goto(server.url(url)));
  await b.within(60000, '61 animation frames',
                 page.waitForFunction(() => window.webglCallsAtFrame.length > 61, {timeout: 60000, polling: 50}));
  const notes = await page.evaluate(() => window.webglCallsAtFrame.slice(20, 62));
  const drawn = await page.evaluate(ready);
  await page.close();
  assert.ok(drawn, `${url} drew no frames: ${lines.join(' | ')}`);
  const perFrame = notes.slice(1).map((n, i) => n - notes[i]);
  return perFrame;
}

test('velmo makes no more WebGL calls a frame than the bare loop', async () => {
  const velmo = await callsPerFrame('velmo.html?100000', () => Module.zyrFrames > 20);
  const bare = await callsPerFrame('web_bare.html?100000', () => true);
  const seen = (counts) => [...new Set(counts)].join(', ');
  console.log(`WebGL calls per frame, frames 21 to 61: velmo ${seen(velmo)}; bare loop ${seen(bare)}`);
  // Every frame of the scene is the same work: a frame that differs is one the count split.
  assert.equal(new Set(bare).size, 1, `the bare loop's frames differ: ${bare}`);
  assert.ok(bare[0] > 0, 'the bare loop made no calls');
  assert.equal(new Set(velmo).size, 1, `velmo's frames differ: ${velmo}`);
  assert.ok(velmo[0] <= bare[0], `velmo makes ${velmo[0]} WebGL calls a frame, the bare loop ${bare[0]}`);
});
