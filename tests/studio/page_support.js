'use strict';
// What the studio page's browser tests share: the page as `mode13 studio` writes it, opened from
// the disk in Chromium or Firefox ESR (tests/host/web's drivers), with every download it makes
// kept for the test instead of saved (the page's own link is clicked; the click only goes no
// further), files dropped on it as a viewer drops them, and its state read through window.studio.

const assert = require('node:assert/strict');
const path = require('node:path');
const web = require(path.join(process.env.MODE13_SOURCE_DIR, 'tests/host/web/support.js'));
const { folderFiles } = require('./support.js');

const kViewport = { width: 1400, height: 900 };

// Keeps each download of the page: { name, blob } in window.__downloads.
function keepDownloads() {
  const blobs = new Map();
  const made = URL.createObjectURL.bind(URL);
  URL.createObjectURL = blob => {
    const url = made(blob);
    blobs.set(url, blob);
    return url;
  };
  window.__downloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download && blobs.has(this.href)) {
      window.__downloads.push({ name: this.download, blob: blobs.get(this.href) });
      return;
    }
    click.call(this);
  };
}

// Makes the browser's storage refuse every write while window.__storageFull is true, as a full
// one does: IndexedDB's put throws QuotaExceededError.
function storageFillable() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.__storageFull)
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    return put.apply(this, args);
  };
}

// The page `file` open in `browser` (a launched browser of web.browsers()), ready to edit;
// `fillable`: with storageFillable.
async function openStudio(browser, file, { fillable = false } = {}) {
  const page = await browser.openPage(file, { viewport: kViewport,
    beforeScript: fillable ? [keepDownloads, storageFillable] : keepDownloads });
  await page.waitFor(() => window.studio && window.studio.readyMs !== undefined, undefined, 30000);
  return page;
}

// Drops `files` ({ name: Buffer }) on the element `selector`, as a viewer drops them there.
async function drop(page, selector, files) {
  const list = Object.entries(files).map(([name, bytes]) => [name, bytes.toString('base64')]);
  await page.evaluate(async ([selector, list]) => {
    const data = new DataTransfer();
    for (const [name, base64] of list) {
      const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
      data.items.add(new File([bytes], name));
    }
    const event = new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
    document.querySelector(selector).dispatchEvent(event);
  }, [selector, list]);
}

// Clicks the download button of `output` (its data-output) and gives the file it made:
// { name, bytes }.
async function download(page, output) {
  const before = await page.evaluate(() => window.__downloads.length);
  await page.evaluate(o => document.querySelector(`#downloads button[data-output="${o}"]`).click(),
    output);
  await page.waitFor(n => window.__downloads.length > n, before, 30000);
  const { name, base64 } = await page.evaluate(async () => {
    const { name, blob } = window.__downloads[window.__downloads.length - 1];
    const url = await new Promise(resolve => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(blob);
    });
    return { name, base64: url.slice(url.indexOf(',') + 1) };
  });
  return { name, bytes: Buffer.from(base64, 'base64') };
}

// The show being edited: its name and files ({ path: Buffer }).
async function showFiles(page) {
  const { name, files } = await page.evaluate(() => {
    const out = {};
    for (const [p, bytes] of window.studio.files()) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      out[p] = btoa(text);
    }
    return { name: window.studio.name, files: out };
  });
  return { name, files: Object.fromEntries(Object.entries(files).map(([p, b]) => [p, Buffer.from(b, 'base64')])) };
}

function assertSameFiles(actual, expected, what) {
  assert.deepEqual(Object.keys(actual).sort(), Object.keys(expected).sort(), what);
  for (const [p, bytes] of Object.entries(expected))
    assert.ok(Buffer.compare(actual[p], bytes) === 0, `${what}: ${p} differs`);
}

// Types `text` at the end of line `line` of the editor in `panel` (#script-editor, ...).
async function typeAtLineEnd(page, editor, line, text) {
  await page.evaluate(([editor, line]) => window.studio.placeCursor(editor, line), [editor, line]);
  await page.raw.keyboard.type(text);
}

// Clicks `selector` with the dialog it opens (prompt or confirm) answered: `answer` typed into a
// prompt and accepted, true accepted, false dismissed. Gives the dialog's message.
async function answering(page, selector, answer) {
  const asked = new Promise(resolve => page.raw.once('dialog', async dialog => {
    const message = dialog.message();
    if (answer === false) await dialog.dismiss();
    else await dialog.accept(typeof answer === 'string' ? answer : undefined);
    resolve(message);
  }));
  await page.evaluate(s => { document.querySelector(s).click(); }, selector);
  return asked;
}

// The names in the page's list of shows.
function shows(page) {
  return page.evaluate(() => [...document.getElementById('show-list').options].map(o => o.value));
}

// Chooses the show `name` in the page's list of shows; resolves when it is the one edited.
async function choose(page, name) {
  await page.evaluate(name => {
    const list = document.getElementById('show-list');
    list.value = name;
    list.dispatchEvent(new Event('change'));
  }, name);
  await page.waitFor(name => window.studio.name === name, name, 5000);
}

// The page's line (#line): its text.
function line(page) {
  return page.evaluate(() => document.getElementById('line').textContent);
}

module.exports = {
  web, openStudio, drop, download, showFiles, folderFiles, assertSameFiles, typeAtLineEnd, answering,
  shows, choose, line,
};
