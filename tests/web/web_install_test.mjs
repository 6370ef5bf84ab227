// zyr's browser platform as another program gets it: installed (cmake --install, component Development)
// from the web build, a C program built against the installed package with emcc and pkg-config,
// and run in headless Chromium on a page of its own with a canvas.
//   node web_install_test.mjs WEB_BUILD_DIR ZYR_USER_C
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import * as b from './browser.mjs';

const [webDir, userSource] = process.argv.slice(2);
b.skipWithoutWebBuild(webDir);

test('a C program on the installed zyr draws, reads its pixel back and ends with status 0', {timeout: 180000}, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zyr-web-install-'));
  try {
    const {prefix, site} = b.buildOnInstalledZyr(webDir, work, userSource, 'zyr_user');
    assert.ok(fs.existsSync(path.join(prefix, 'share/zyr/web_library.js')), 'the JavaScript half is installed');
    await b.onOwnPage(site, async (page, lines) => {
      assert.equal(await b.exitStatus(page), 0);
      assert.deepEqual(lines, ['init', 'resize 320 240', 'focus 1', 'pixel 51 102 153', 'clock rises', 'full screen 0', 'updates 3']);
      assert.equal(await page.title(), 'zyr from C');
      // The page's canvas has no tabindex: zyr made it focusable (the program was told its focus
      // above). The text element that held the focus for the program's text went with the loop.
      assert.deepEqual(await page.evaluate(() => [document.getElementById('canvas').tabIndex,
                                                  document.querySelectorAll('textarea').length]), [0, 0]);
    });
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
});
