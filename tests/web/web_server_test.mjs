// make web's server (tools/serve_web.py): the page and the two files it loads, nothing else of the
// build folder; on a taken port the next free one, told in one line, and one line with status 1
// when every port it tries is taken.
//   node web_server_test.mjs WEB_BUILD_DIR SERVE_WEB_PY
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import http from 'node:http';
import net from 'node:net';
import {test} from 'node:test';

import * as b from './browser.mjs';

const [webDir, serverScript] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);

// A port that was free a moment ago.
async function freePort() {
  const holder = net.createServer();
  await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
  const number = holder.address().port;
  await new Promise((resolve) => holder.close(resolve));
  return number;
}

function start(portNumber) {
  const child = spawn('python3', [serverScript, webDir, String(portNumber)], {stdio: ['ignore', 'pipe', 'pipe']});
  const out = {stdout: '', stderr: ''};
  child.stdout.on('data', (d) => { out.stdout += d; });
  child.stderr.on('data', (d) => { out.stderr += d; });
  const ended = new Promise((resolve) => child.on('exit', (status) => resolve(status)));
  return {child, out, ended};
}

function get(portNumber, file) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port: portNumber, path: file}, (response) => {
      response.resume();
      response.on('end', () => resolve({status: response.statusCode, type: response.headers['content-type'] || '',
                                        location: response.headers.location}));
    }).on('error', reject);
  });
}

test('the server gives the page and its two files, and nothing else of the build folder', {timeout: 60000}, async () => {
  const number = await freePort();
  const server = start(number);
  try {
    const end = Date.now() + 10000;
    while (Date.now() < end && !server.out.stdout.includes('velmo.html')) await b.sleep(50);
    assert.match(server.out.stdout, new RegExp(`^velmo's page: http://127\\.0\\.0\\.1:${number}/velmo\\.html `));
    const cases = [
      ['/velmo.html?--stats&300', 200, 'text/html; charset=utf-8'],
      ['/velmo.js', 200, 'text/javascript'],
      ['/velmo.wasm', 200, 'application/wasm'],
      ['/CMakeCache.txt', 404],
      ['/web_bare.html', 404],
      ['/zyr_probe.html', 404],
      ['/window/web_library.js', 404],
      ['/../velmo.html', 404],
    ];
    for (const [file, status, type] of cases) {
      const answer = await get(number, file);
      assert.equal(answer.status, status, file);
      if (type) assert.equal(answer.type, type, file);
    }
    const root = await get(number, '/');
    assert.deepEqual([root.status, root.location], [302, '/velmo.html'], 'the folder itself is never listed');
  } finally {
    server.child.kill();
    await server.ended;
  }
});

// Listeners on count consecutive ports from somewhere in the unprivileged range, or null.
async function holdPorts(count) {
  for (let attempt = 0; attempt < 20; attempt++) {
    const base = 20000 + Math.floor(Math.random() * 30000);
    const held = [];
    try {
      for (let n = 0; n < count; n++) {
        const holder = net.createServer();
        await new Promise((resolve, reject) => {
          holder.once('error', reject);
          holder.listen(base + n, '127.0.0.1', resolve);
        });
        held.push(holder);
      }
      return {base, held};
    } catch (e) {
      held.forEach((h) => h.close());
    }
  }
  return null;
}

test('a taken port gives the page on the next free one, said in one line', {timeout: 60000}, async () => {
  const taken = await holdPorts(1);
  assert.ok(taken, 'a port to take');
  const server = start(taken.base);
  try {
    const end = Date.now() + 10000;
    while (Date.now() < end && !server.out.stdout.includes('velmo.html')) await b.sleep(50);
    const match = /^make web: port ([0-9]+) is taken, so the page is on port ([0-9]+) \(WEB_PORT chooses one\)\n$/.exec(server.out.stderr);
    assert.ok(match, server.out.stderr);
    const [, was, now] = match.map(Number);
    assert.ok(was === taken.base && now > was && now < was + 10, server.out.stderr);
    assert.match(server.out.stdout, new RegExp(`^velmo's page: http://127\\.0\\.0\\.1:${now}/velmo\\.html `));
    assert.equal((await get(now, '/velmo.html')).status, 200);
  } finally {
    server.child.kill();
    await server.ended;
    taken.held.forEach((h) => h.close());
  }
});

test('when every port it tries is taken the server ends with status 1 and one line naming them and WEB_PORT',
     {timeout: 60000}, async () => {
       const taken = await holdPorts(10);
       assert.ok(taken, 'ten ports to take');
       try {
         const server = start(taken.base);
         const status = await b.within(10000, 'the server\'s end', server.ended);
         assert.equal(status, 1);
         assert.equal(server.out.stdout, '');
         assert.equal(server.out.stderr,
                      `make web: ports ${taken.base} to ${taken.base + 9} are taken; choose another with WEB_PORT\n`);
       } finally {
         taken.held.forEach((h) => h.close());
       }
     });
