// One server of the web build and one browser for a test file, started before its tests and
// closed after them; a fresh page for each test is the test's own.
import {after, before} from 'node:test';
import * as b from './browser.mjs';

// options: what b.launch takes. The session's server and browser are there once before has run.
export function pageSession(webDir, options = {}) {
  const session = {server: null, browser: null};
  before(async () => {
    session.server = await b.serve(webDir);
    session.browser = await b.launch(options);
  });
  after(async () => {
    if (session.browser) await session.browser.close();
    if (session.server) session.server.close();
  });
  return session;
}
