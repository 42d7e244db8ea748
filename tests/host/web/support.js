'use strict';
// What the browser tests share: Debian's Chromium through playwright-core (installed by the
// web.install_driver test), the native mode13 for reference outputs, and the pictures and sounds
// read back.

const { chromium } = require('playwright-core');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const zlib = require('node:zlib');

const binDir = process.env.MODE13_BIN_DIR;
const sourceDir = process.env.MODE13_SOURCE_DIR;
const chromiumPath = process.env.MODE13_CHROMIUM || '/usr/bin/chromium';
const mode13Path = path.join(binDir, 'mode13');

// A fresh folder for one test file's outputs, removed when the process ends.
function tempDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-web-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Runs the native mode13; throws with its standard error when it fails.
function mode13(...args) {
  return execFileSync(mode13Path, args, { stdio: ['ignore', 'pipe', 'pipe'] });
}

// Chromium headless with a new empty profile, no network of its own and the sandbox unless the
// tests run as root; `javaScriptEnabled: false` turns its JavaScript off. Every console error and
// uncaught exception of its pages is kept in `errors`, every console message in `messages`. Its
// openPage gives the page surface that firefox.js gives too.
async function launchBrowser({ javaScriptEnabled = true } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1000, height: 700 },
    javaScriptEnabled,
  });
  const errors = [];
  const messages = [];
  context.on('page', page => watchPage(page, errors, messages));
  for (const page of context.pages()) watchPage(page, errors, messages);
  const newPage = async () =>
    context.pages().find(p => p.url() === 'about:blank') || context.newPage();
  return {
    name: 'chromium',
    context,
    errors,
    messages,
    newPage,
    async openPage(file, { viewport = { width: 1000, height: 700 }, beforeScript = null } = {}) {
      const page = await newPage();
      await page.setViewportSize(viewport);
      for (const script of [].concat(beforeScript || [])) await page.addInitScript(script);
      await page.goto(pathToFileURL(file).href);
      return {
        raw: page,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        press: key => page.keyboard.press(key),
        setViewport: size => page.setViewportSize(size),
        setFiles: (selector, files) => page.setInputFiles(selector, files),
        waitFor: (fn, arg, timeout = 10000) => page.waitForFunction(fn, arg, { timeout }),
        close: () => page.close(),
      };
    },
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

function watchPage(page, errors, messages) {
  page.on('console', message => {
    messages.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', error => errors.push(`uncaught: ${error.message}`));
}

async function openPage(browser, file) {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(file).href);
  return page;
}

// A PNG's pixels as RGB: 8-bit RGB, RGBA or indexed, not interlaced (what mode13 and Chromium
// write).
function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, colourType = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('not an 8-bit plain PNG');
      colourType = body[9];
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = { 2: 3, 3: 1, 6: 4 }[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType}`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = v & 0xFF;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    if (colourType === 3) {
      palette.copy(rgb, 3 * i, 3 * rows[i], 3 * rows[i] + 3);
    } else {
      rows.copy(rgb, 3 * i, channels * i, channels * i + 3);
    }
  }
  return { width, height, rgb };
}

// The samples of a 16-bit mono WAV file as mode13 writes it.
function wavSamples(bytes) {
  const data = bytes.indexOf('data', 12, 'latin1');
  const length = bytes.readUInt32LE(data + 4);
  const start = data + 8;
  return new Int16Array(bytes.buffer.slice(bytes.byteOffset + start,
      bytes.byteOffset + start + length));
}

// The page's answer to its refreshDumps hook: the dump of each frame, by number.
function parseDumps(base64) {
  const bytes = Buffer.from(base64, 'base64');
  const dumps = new Map();
  for (let at = 0; at < bytes.length;) {
    const frame = bytes.readUInt32LE(at);
    const length = bytes.readUInt32LE(at + 4);
    dumps.set(frame, bytes.subarray(at + 8, at + 8 + length));
    at += 8 + length;
  }
  return dumps;
}

// The browsers a test runs in: Chromium, and Firefox ESR where the build found it. `launch`
// takes { javaScript } (false: JavaScript off) and { webAssembly } (false: WebAssembly off, as
// the browser's own setting where it has one, else taken from the page's global before its
// scripts run: give the page `beforeScript`).
function browsers() {
  const list = [{
    name: 'chromium',
    launch: ({ javaScript = true } = {}) => launchBrowser({ javaScriptEnabled: javaScript }),
    noWebAssembly: () => { delete window.WebAssembly; },
  }];
  if (process.env.MODE13_FIREFOX) {
    const firefox = require('./firefox.js');
    list.push({
      name: 'firefox',
      launch: ({ javaScript = true, webAssembly = true } = {}) => firefox.launch({ prefs: {
        ...(javaScript ? {} : { 'javascript.enabled': false }),
        ...(webAssembly ? {} : { 'javascript.options.wasm': false }),
      } }),
      noWebAssembly: null,
    });
  }
  return list;
}

// The page's line as the viewer sees it: its text with white space as shown, whether it shows,
// and whether any of it lies outside the window or is cut off.
function lineSeen(page, selector = '#mode13-line') {
  return page.evaluate(selector => {
    const line = document.querySelector(selector);
    const box = line.getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(line);
    const rects = [...range.getClientRects()];
    const outside = rects.some(r => r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 ||
        r.bottom > innerHeight + 0.5);
    return {
      text: line.textContent.replace(/\s+/g, ' ').trim(),
      shown: !line.hidden && box.width > 0 && box.height > 0 &&
          getComputedStyle(line).visibility !== 'hidden',
      lines: new Set(rects.map(r => Math.round(r.top))).size,
      cut: outside || line.scrollWidth > line.clientWidth ||
          getComputedStyle(line).textOverflow === 'ellipsis',
    };
  }, selector);
}

module.exports = {
  binDir, sourceDir, tempDir, mode13, launchBrowser, openPage, decodePng, wavSamples, parseDumps,
  browsers, lineSeen,
};
