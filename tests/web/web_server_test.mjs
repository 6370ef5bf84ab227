// make web's server (tools/serve_web.py): the page and the two files it loads, nothing else of the
// build folder, and one line naming the port and WEB_PORT when the port is taken.
//   node web_server_test.mjs WEB_BUILD_DIR SERVE_WEB_PY
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import http from 'node:http';
import net from 'node:net';
import {test} from 'node:test';

import * as b from './browser.mjs';

const [webDir, serverScript] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);

// A port that was free a moment ago, with the listener that held it still open when keep is set.
async function port(keep = false) {
  const holder = net.createServer();
  await new Promise((resolve) => holder.listen(0, '127.0.0.1', resolve));
  const number = holder.address().port;
  if (!keep) await new Promise((resolve) => holder.close(resolve));
  return {number, holder};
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
  const {number} = await port();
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

test('a taken port ends the server with status 1 and one line naming the port and WEB_PORT', {timeout: 60000}, async () => {
  const {number, holder} = await port(true);
  try {
    const server = start(number);
    const status = await b.within(10000, 'the server\'s end', server.ended);
    assert.equal(status, 1);
    assert.equal(server.out.stdout, '');
    assert.equal(server.out.stderr, `make web: port ${number} is taken; choose another with WEB_PORT (make web WEB_PORT=${number + 1})\n`);
  } finally {
    holder.close();
  }
});
