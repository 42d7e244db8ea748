'use strict';
// Browsers that cannot run the player: the page says why in its line and nothing goes uncaught.
// Without WebAssembly (the browser's own setting where it has one; else gone from the page's
// global before its scripts run), with a WebAssembly that does not compile, and with JavaScript
// off (the page's <noscript> line); in Chromium and in Firefox ESR.

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const s = require('./support.js');

const tourPage = path.join(s.sourceDir, 'docs', 'tour.html');

// A browser that refuses to compile the page's WebAssembly, as one whose policy forbids it does.
function refuseToCompile() {
  const refuse = () => Promise.reject(new WebAssembly.CompileError('refused by the test'));
  WebAssembly.instantiate = refuse;
  WebAssembly.instantiateStreaming = refuse;
}

for (const browserKind of s.browsers()) {
  test(`${browserKind.name}: without WebAssembly the page says it needs it`, async () => {
    const off = !browserKind.noWebAssembly;
    const browser = await browserKind.launch({ webAssembly: !off });
    try {
      const page = await browser.openPage(tourPage, { beforeScript: browserKind.noWebAssembly });
      assert.equal(await page.evaluate(() => typeof WebAssembly), 'undefined');
      await assert.rejects(page.evaluate(() => window.mode13.ready));
      const line = await s.lineSeen(page);
      assert.deepEqual([line.shown, line.text, line.cut], [true,
        'This page needs WebAssembly, which this browser does not have or has switched off.',
        false]);
      await page.press('Space');
      assert.equal(await page.evaluate(() => window.mode13.started), false);
      await page.close();
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  });

  test(`${browserKind.name}: a WebAssembly that does not compile is said in the page's words`,
      async () => {
    const browser = await browserKind.launch();
    try {
      const page = await browser.openPage(tourPage, { beforeScript: refuseToCompile });
      await assert.rejects(page.evaluate(() => window.mode13.ready));
      const line = await s.lineSeen(page);
      assert.deepEqual([line.shown, line.text], [true,
        "This browser could not start the page's player: its WebAssembly failed."]);
      await page.close();
      assert.deepEqual(browser.errors, []);
      assert.deepEqual(browser.messages.filter(m => /ASSERTIONS|Aborted\(|wasm/.test(m)), []);
    } finally {
      await browser.close();
    }
  });

  test(`${browserKind.name}: with JavaScript off the page says it needs it`, async () => {
    const browser = await browserKind.launch({ javaScript: false });
    try {
      const page = await browser.openPage(tourPage);
      const line = await s.lineSeen(page, 'noscript p');
      assert.deepEqual([line.shown, line.text, line.cut], [true,
        'This page plays its show with JavaScript, which this browser has switched off.', false]);
      await page.close();
    } finally {
      await browser.close();
    }
  });
}
