// Closing and reloading velmo's page in headful Chromium on a private Xvfb, after a real click
// (headless Chromium never asks "Leave site?", so only a headful one can show that none is
// asked): the browser asks nothing, and velmo's end handler runs as the page goes, which the
// --stats line it prints there shows. The page's lines reach the test as beacons, which a going
// page still sends.
//   node velmo_web_close_test.mjs WEB_BUILD_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

import * as b from './browser.mjs';

const [webDir] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);
const kTestMs = 90000;
let xvfb, home, server, beacons, browser;
const received = [];

before(async () => {
  let display;
  ({xvfb, display} = await b.startXvfb());
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'velmo-web-close-'));
  server = await b.serve(webDir);
  beacons = http.createServer((request, response) => {
    let body = '';
    request.on('data', (d) => { body += d; });
    request.on('end', () => {
      received.push(body);
      response.writeHead(204, {'Access-Control-Allow-Origin': '*'});
      response.end();
    });
  });
  await new Promise((resolve) => beacons.listen(0, '127.0.0.1', resolve));
  browser = await b.launch({headful: true, viewport: null, userDataDir: path.join(home, 'profile'),
                            args: ['--ozone-platform=x11', '--window-size=900,800', '--window-position=0,0'],
                            env: {...process.env, DISPLAY: display, HOME: home}});
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (beacons) beacons.close();
  if (xvfb) xvfb.kill();
  if (home) fs.rmSync(home, {recursive: true, force: true});
});

// velmo's page with its console lines sent to the beacon server too.
async function openWithBeacons(args) {
  const page = await browser.newPage();
  const url = `http://127.0.0.1:${beacons.address().port}/line`;
  await page.evaluateOnNewDocument((url) => {
    for (const name of ['log', 'error']) {
      const own = console[name].bind(console);
      console[name] = (...parts) => { navigator.sendBeacon(url, parts.join(' ')); own(...parts); };
    }
  }, url);
  await b.within(30000, 'loading the page', page.goto(server.url('velmo.html') + '?' + args.join('&')));
  await b.framesAtLeast(page, 5);
  // A real click: a page with user activation is one a browser may ask about.
  const r = await page.$eval('#canvas', (c) => { const box = c.getBoundingClientRect(); return [box.left + 20, box.top + 20]; });
  await page.mouse.click(r[0], r[1]);
  return page;
}

async function beaconLine(prefix, from, ms = 10000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const line = received.slice(from).find((l) => l.startsWith(prefix));
    if (line) return line;
    await b.sleep(50);
  }
  return null;
}

test('closing the tab asks nothing and runs velmo\'s end handler', {timeout: kTestMs}, async () => {
  const page = await openWithBeacons(['--stats']);
  const from = received.length;
  let asked = 0;
  page.on('dialog', (dialog) => { asked++; dialog.accept().catch(() => {}); });
  const closed = new Promise((resolve) => page.once('close', resolve));
  await page.close({runBeforeUnload: true});
  await b.within(10000, 'the tab closed', closed);
  assert.equal(asked, 0, 'no "Leave site?"');
  assert.match(await beaconLine('Drew ', from) || 'no line', /^Drew [0-9]+ frames in [0-9.]+ s/);
});

test('reloading the page asks nothing, ends the run it had and starts a new one', {timeout: kTestMs}, async () => {
  const page = await openWithBeacons(['--stats']);
  const from = received.length;
  let asked = 0;
  page.on('dialog', (dialog) => { asked++; dialog.accept().catch(() => {}); });
  await b.within(30000, 'the reload', page.reload());
  assert.match(await beaconLine('Drew ', from) || 'no line', /^Drew [0-9]+ frames in [0-9.]+ s/);
  await b.framesAtLeast(page, 5);
  assert.equal(asked, 0, 'no "Leave site?"');
  await page.keyboard.press('Escape');
  assert.equal(await b.exitStatus(page), 0);
  await page.close();
});
