// WebGL calls per animation frame, counted in the page: every WebGL 1 method wrapped before the
// page's scripts run, and each animation frame noting the count as it starts, so that two
// neighbouring notes hold exactly one frame's calls. Used by the calls test and the bench.
import * as b from './browser.mjs';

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

// The calls of each frame from the 21st to the 61st of the page at url (past the start, when
// lists and buffers are made), and what drew(), run in the page after them, says.
export async function callsPerFrame(browser, server, url, drew = () => true) {
  const page = await browser.newPage();
  const lines = [];
  b.collectLines(page, lines);
  await page.evaluateOnNewDocument(countCalls);
  await b.within(30000, 'loading ' + url, page.goto(server.url(url)));
  await b.within(60000, '62 animation frames',
                 page.waitForFunction(() => window.webglCallsAtFrame.length >= 62, {timeout: 60000, polling: 50}));
  const notes = await page.evaluate(() => window.webglCallsAtFrame.slice(20, 62));
  const drawn = await page.evaluate(drew);
  await page.close();
  return {perFrame: notes.slice(1).map((n, i) => n - notes[i]), drawn, lines};
}
