// velmo in headless Chromium against the bench's bare WebGL loop of the same scene
// (bench/web_bare.html), interleaved round by round, as frames per second and their ratio, with
// each loop's WebGL calls per frame (counted in the page, in runs of their own).
// Both swap at the animation frame (velmo's default vertical sync), with Chromium's 60 Hz cap
// lifted, so each frame is drawn and presented as fast as the software renderer allows.
// Both are timed alike, in the page, from the first frame kSettleMs after the page opened to the
// last: the page's script runs ahead of Chromium's GPU process until its command buffer is full
// (some thousand frames), and about a second in Chromium tears down the page's first compositor
// and waits for the GPU process to catch up; a frame rate taken over the start is the script's,
// not the renderer's, and a loop that ends before that second never pays the wait.
//   node bench/web_bench.mjs WEB_BUILD_DIR [ROUNDS] [FRAMES]
import * as b from '../tests/web/browser.mjs';
import {canvasPixels, differingShare} from '../tests/web/image.mjs';
import {callsPerFrame} from '../tests/web/webgl_calls.mjs';

const [webDir, roundsArg, framesArg] = process.argv.slice(2);
const rounds = Number(roundsArg) || 5, frames = Number(framesArg) || 10000;
const kSettleMs = 2000;
const median = (values) => { const s = values.slice().sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

// Notes the page's clock at each frame's first WebGL call (its clear, in both loops).
function stampFrames() {
  const stamps = new Float64Array(1 << 20);
  let count = 0;
  const clear = WebGLRenderingContext.prototype.clear;
  WebGLRenderingContext.prototype.clear = function (mask) {
    if (count < stamps.length) stamps[count++] = performance.now();
    return clear.call(this, mask);
  };
  window.benchStamps = () => Array.from(stamps.subarray(0, count));
}

// Frames per second from the first frame at kSettleMs on to the last.
async function settledFps(page, what) {
  const stamps = await page.evaluate(() => window.benchStamps());
  const first = stamps.findIndex((t) => t >= kSettleMs);
  const last = stamps.length - 1;
  if (first < 0 || last - first < 500) {
    throw new Error(`${what}: ${first < 0 ? 0 : last - first} frames after the first ${kSettleMs} ms; raise the frames`);
  }
  return (last - first) / ((stamps[last] - stamps[first]) / 1000);
}

async function velmoFps(browser, server) {
  const page = await browser.newPage();
  const lines = [];
  b.collectLines(page, lines);
  await page.evaluateOnNewDocument(stampFrames);
  await b.within(30000, 'loading the page', page.goto(server.url('velmo.html') + '?' + frames));
  const status = await b.exitStatus(page, 600000);
  if (status !== 0) throw new Error(`velmo: status ${status}, ${lines.join(' | ')}`);
  const fps = await settledFps(page, 'velmo');
  await page.close();
  return fps;
}

// The bare loop's page after count frames.
async function bareRun(browser, server, count) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(stampFrames);
  await b.within(30000, 'the bare page', page.goto(server.url('web_bare.html') + '?' + count));
  await b.within(600000, 'the bare loop', page.waitForSelector('body[data-seconds]', {timeout: 600000}));
  return page;
}

async function bareFps(browser, server) {
  const page = await bareRun(browser, server, frames);
  const fps = await settledFps(page, 'the bare loop');
  await page.close();
  return fps;
}

b.skipWithoutWebBuild(webDir);
const server = await b.serve(webDir);
const browser = await b.launch();
try {
  // The same picture: the bare loop's tenth frame against velmo's.
  const {page: velmoPage} = await b.openVelmo(browser, server, ['10']);
  await b.exitStatus(velmoPage);
  const velmoFrame = await canvasPixels(velmoPage);
  await velmoPage.close();
  const bare10 = await bareRun(browser, server, 10);
  const bareFrame = await canvasPixels(bare10);
  await bare10.close();
  console.log(`The bare loop's tenth frame differs from velmo's in ${(differingShare(velmoFrame, bareFrame, 8) * 307200).toFixed(0)} ` +
              'of 307200 pixels (by more than 8 in a channel)');
  // The calls a frame: the median of frames 21 to 61 of each, away from the timed rounds.
  const velmoCalls = median((await callsPerFrame(browser, server, 'velmo.html?100000')).perFrame);
  const bareCalls = median((await callsPerFrame(browser, server, 'web_bare.html?100000')).perFrame);
  console.log(`WebGL calls per frame: velmo ${velmoCalls}, bare WebGL loop ${bareCalls}`);
  console.log(`${rounds} rounds of ${frames} frames at 640 x 480 in headless Chromium (SwiftShader WebGL), ` +
              `timed from the first frame ${kSettleMs} ms after the page opened`);
  const ratios = [], velmo = [], bare = [];
  for (let round = 0; round < rounds; round++) {
    // Alternate which goes first, so neither always has the warmer machine.
    let v, w;
    if (round % 2 === 0) {
      v = await velmoFps(browser, server);
      w = await bareFps(browser, server);
    } else {
      w = await bareFps(browser, server);
      v = await velmoFps(browser, server);
    }
    velmo.push(v);
    bare.push(w);
    ratios.push(v / w);
    console.log(`round ${round + 1} of ${rounds}: velmo ${v.toFixed(0)}, bare WebGL loop ${w.toFixed(0)} frames per second`);
  }
  console.log(`velmo ${median(velmo).toFixed(0)}, bare WebGL loop ${median(bare).toFixed(0)} frames per second (medians)`);
  console.log(`velmo / bare WebGL loop in the browser: ${median(ratios).toFixed(3)} (median of the per-round ratios); ` +
              `WebGL calls per frame: velmo ${velmoCalls}, bare WebGL loop ${bareCalls}`);
} finally {
  await browser.close();
  server.close();
}
