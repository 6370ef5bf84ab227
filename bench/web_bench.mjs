// velmo in headless Chromium against the bench's bare WebGL loop of the same scene
// (bench/web_bare.html), interleaved round by round, as frames per second and their ratio, with
// each loop's WebGL calls per frame (counted in the page, in runs of their own).
// Both swap at the animation frame (velmo's default vertical sync), with Chromium's 60 Hz cap
// lifted, so each frame is drawn and presented as fast as the software renderer allows.
//   node bench/web_bench.mjs WEB_BUILD_DIR [ROUNDS] [FRAMES]
import * as b from '../tests/web/browser.mjs';
import {canvasPixels, differingShare} from '../tests/web/image.mjs';
import {callsPerFrame} from '../tests/web/webgl_calls.mjs';

const [webDir, roundsArg, framesArg] = process.argv.slice(2);
const rounds = Number(roundsArg) || 5, frames = Number(framesArg) || 2000;
const median = (values) => { const s = values.slice().sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

async function velmoFps(browser, server) {
  const {page, lines} = await b.openVelmo(browser, server, ['--stats', String(frames)]);
  const status = await b.exitStatus(page, 600000);
  const line = lines.find((l) => l.startsWith('Drew '));
  await page.close();
  const found = line && /frames per second/.test(line) ? /: ([0-9.]+) frames per second/.exec(line) : null;
  if (status !== 0 || !found) throw new Error(`velmo: status ${status}, ${lines.join(' | ')}`);
  return Number(found[1]);
}

async function bareFps(browser, server, count = frames) {
  const page = await browser.newPage();
  await b.within(30000, 'the bare page', page.goto(server.url('web_bare.html') + '?' + count));
  await b.within(600000, 'the bare loop', page.waitForSelector('body[data-seconds]', {timeout: 600000}));
  const seconds = Number(await page.evaluate(() => document.body.getAttribute('data-seconds')));
  return {fps: (count - 1) / seconds, page};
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
  const bare10 = await bareFps(browser, server, 10);
  const bareFrame = await canvasPixels(bare10.page);
  await bare10.page.close();
  console.log(`The bare loop's tenth frame differs from velmo's in ${(differingShare(velmoFrame, bareFrame, 8) * 307200).toFixed(0)} ` +
              'of 307200 pixels (by more than 8 in a channel)');
  // The calls a frame: the median of frames 21 to 61 of each, away from the timed rounds.
  const velmoCalls = median((await callsPerFrame(browser, server, 'velmo.html?100000')).perFrame);
  const bareCalls = median((await callsPerFrame(browser, server, 'web_bare.html?100000')).perFrame);
  console.log(`WebGL calls per frame: velmo ${velmoCalls}, bare WebGL loop ${bareCalls}`);
  console.log(`${rounds} rounds of ${frames} frames at 640 x 480 in headless Chromium (SwiftShader WebGL)`);
  const ratios = [], velmo = [], bare = [];
  for (let round = 0; round < rounds; round++) {
    // Alternate which goes first, so neither always has the warmer machine.
    let v, w;
    if (round % 2 === 0) {
      v = await velmoFps(browser, server);
      w = (await bareFps(browser, server)).fps;
    } else {
      w = (await bareFps(browser, server)).fps;
      v = await velmoFps(browser, server);
    }
    for (const page of await browser.pages()) if (page.url().includes('web_bare')) await page.close();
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
