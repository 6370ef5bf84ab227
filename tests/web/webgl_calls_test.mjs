// WebGL calls per steady frame, counted in the page by wrapping the context's methods: velmo's
// page against the bench's bare loop of the same scene (web_bare.html), which velmo must not exceed.
//   node webgl_calls_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import {test} from 'node:test';

import * as b from './browser.mjs';
import {pageSession} from './session.mjs';
import {callsPerFrame} from './webgl_calls.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const shared = pageSession(webDir);

test('velmo makes no more WebGL calls a frame than the bare loop', async () => {
  const velmo = await callsPerFrame(shared.browser, shared.server, 'velmo.html?100000', () => Module.zyrFrames > 20);
  assert.ok(velmo.drawn, `velmo drew no frames: ${velmo.lines.join(' | ')}`);
  const bare = await callsPerFrame(shared.browser, shared.server, 'web_bare.html?100000');
  const seen = (counts) => [...new Set(counts)].join(', ');
  console.log(`WebGL calls per frame, frames 21 to 61: velmo ${seen(velmo.perFrame)}; bare loop ${seen(bare.perFrame)}`);
  // Every frame of the scene is the same work: a frame that differs is one the count split.
  assert.equal(new Set(bare.perFrame).size, 1, `the bare loop's frames differ: ${bare.perFrame}`);
  assert.ok(bare.perFrame[0] > 0, 'the bare loop made no calls');
  assert.equal(new Set(velmo.perFrame).size, 1, `velmo's frames differ: ${velmo.perFrame}`);
  assert.ok(velmo.perFrame[0] <= bare.perFrame[0],
            `velmo makes ${velmo.perFrame[0]} WebGL calls a frame, the bare loop ${bare.perFrame[0]}`);
});
