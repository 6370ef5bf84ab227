// A library user's C program (window/tests/gl11/user_scene.c: a lit floor from a display list,
// textured boxes from vertex arrays, a glOrtho overlay) built twice as its user would build it:
// natively on X11's libGL, where it writes its last frame, and with emcc on the browser zyr
// installed from the web build, whose page's canvas Chromium gives back. The two frames agree
// pixel by pixel within what two rasterisers may differ by.
//   node user_scene_web_test.mjs WEB_BUILD_DIR USER_SCENE_C NATIVE_USER_SCENE
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import * as b from './browser.mjs';
import {canvasPixels, frameDeparture, ppmPixels} from './image.mjs';

const [webDir, userSource, nativeProgram] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);

// The X11 side is Mesa's llvmpipe (desktop OpenGL), the browser's zyr's subset on Chromium's
// WebGL over SwiftShader: two rasterisers with their own sub-pixel precision and rounding. Inside
// a face a pixel may differ by two levels, what the differential table allows a lit, textured
// face (kTextured), the same per-vertex lighting and GL_MODULATE evaluated and rounded by another
// implementation. Beyond that a pixel may differ wholly only where an edge passes, by
// rasterisation: a triangle's edge, a line's end or joint, or a texel's edge of the GL_NEAREST
// checker sampled a hair to one side (the table's user_program row allows that too). Such a pixel
// takes a colour of its neighbours in the X11 frame; a pixel that takes none is a fault. Edges
// are a small part of this picture: at most 0.5 % of its pixels may differ beyond the levels.
const kLevels = 2;
const kEdgeShare = 0.005;

// Runs the native program on a private Xvfb; resolves to its frame and what it printed. Both
// processes are ended after ms, when the frame has not come.
function x11Frame(work, ms) {
  return new Promise((resolve, reject) => {
    const frame = path.join(work, 'x11.ppm');
    let program = null;
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'inherit', 'pipe']});
    const timer = setTimeout(() => {
      if (program) program.kill('SIGKILL');
      xvfb.kill();
      reject(new Error(`no X11 frame within ${ms} ms`));
    }, ms);
    xvfb.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    xvfb.stdio[3].once('data', (data) => {
      const env = {...process.env, DISPLAY: ':' + String(data).trim(), ZYR_PLATFORM: 'x11'};
      program = spawn(nativeProgram, [frame], {env, stdio: ['ignore', 'pipe', 'pipe']});
      let output = '';
      program.on('error', (error) => {
        clearTimeout(timer);
        xvfb.kill();
        reject(error);
      });
      program.stdout.on('data', (d) => { output += d; });
      program.stderr.on('data', (d) => { output += d; });
      program.on('exit', (status) => {
        clearTimeout(timer);
        xvfb.kill();
        if (status !== 0) reject(new Error(`the X11 program ended with ${status}: ${output}`));
        else resolve({frame: ppmPixels(frame), output});
      });
    });
  });
}

async function browserFrame(work) {
  const {site} = b.buildOnInstalledZyr(webDir, work, userSource, 'user_scene', ['-Wall', '-Wextra', '-Werror']);
  return b.onOwnPage(site, async (page, lines) => {
    const status = await b.exitStatus(page);
    return {status, lines, frame: await canvasPixels(page)};
  });
}

test('the user scene\'s page matches its X11 frame', {timeout: 240000}, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zyr-user-scene-'));
  try {
    const x11 = await x11Frame(work, 60000);
    assert.equal(x11.output, '', 'the X11 program prints nothing');
    const web = await browserFrame(work);
    assert.deepEqual(web.lines, [], 'the page prints nothing (no OpenGL error, no call left out)');
    assert.equal(web.status, 0);
    const departure = frameDeparture(x11.frame, web.frame, kLevels);
    const total = x11.frame.width * x11.frame.height;
    console.log(`${x11.frame.width}x${x11.frame.height}: ${departure.differing} pixels differ by more than ` +
                `${kLevels} levels, the largest difference ${departure.largest}, ${departure.unexplained} unexplained`);
    assert.equal(departure.unexplained, 0,
                 `a pixel no neighbour in the X11 frame explains: ${JSON.stringify(departure.firstUnexplained)}`);
    assert.ok(departure.differing <= total * kEdgeShare, `${departure.differing} pixels differ, more than edges account for`);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
});
