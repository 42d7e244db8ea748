'use strict';
// The tour's page (docs/tour.html, as make builds it) opened from the disk in Chromium and played
// as a viewer plays it: the DOS screen with the start line, a key to start, the picture at 4:3
// with the band's text, the sound, a second key and the closing message; no console errors.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support.js');

const tourDir = path.join(s.sourceDir, 'examples', 'tour');
const tourPage = path.join(s.sourceDir, 'docs', 'tour.html');
const kViewport = { width: 1000, height: 700 };  // wider than 4:3: black bars left and right
const kSampleRate = 48000;

// The canvas's pixels as RGB.
async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById('mode13-screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgb.set(rgba.subarray(i, i + 3), j);
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000)
      text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(text) };
  });
  return { width, height, rgb: Buffer.from(base64, 'base64') };
}

// Native refreshes of the tour: PNGs (and dumps) of `frames`, a Space keystroke at `keyFrame`.
function nativeFrames(work, name, frames, keyFrame) {
  const dir = path.join(work, name);
  fs.mkdirSync(dir);
  const keys = keyFrame ? ['--key-at-frame', String(keyFrame)] : ['--stop-after-seconds', '60'];
  try {
    s.mode13('run', tourDir, '--headless', ...keys, '--dump-frames', frames.join(','),
        '--png-dir', dir, '--dump-dir', dir);
  } catch (e) {
    if (keyFrame || e.status !== 3) throw e;  // 3: stopped at the time limit, as asked
  }
  const frame = (n, ext) => path.join(dir, `frame-${String(n).padStart(6, '0')}.${ext}`);
  return {
    png: n => s.decodePng(fs.readFileSync(frame(n, 'png'))),
    dump: n => fs.readFileSync(frame(n, 'bin')),
  };
}

// The rows of the picture in which refreshes a and b (mode 13h dumps) differ.
function changedRows(a, b) {
  const rows = [];
  for (let y = 0; y < 200; ++y) {
    const at = 770 + 320 * y;
    if (Buffer.compare(a.subarray(at, at + 320), b.subarray(at, at + 320)) !== 0) rows.push(y);
  }
  return rows;
}

// True when the screenshot shows `picture` (320x200 RGB) scaled into `box` with sharp pixels:
// every source pixel's colour near each corner of its cell, and black outside the box.
function showsPicture(shot, picture, box) {
  const at = (x, y) => shot.rgb.subarray(3 * (y * shot.width + x), 3 * (y * shot.width + x) + 3);
  for (let sy = 0; sy < picture.height; ++sy) {
    for (let sx = 0; sx < picture.width; ++sx) {
      const want = picture.rgb.subarray(3 * (sy * picture.width + sx), 3 * (sy * picture.width + sx) + 3);
      for (const [fx, fy] of [[0.3, 0.3], [0.7, 0.7], [0.3, 0.7], [0.7, 0.3]]) {
        const x = Math.floor(box.x + (sx + fx) * box.width / picture.width);
        const y = Math.floor(box.y + (sy + fy) * box.height / picture.height);
        if (Buffer.compare(at(x, y), want) !== 0) return false;
      }
    }
  }
  for (let y = 0; y < shot.height; ++y) {
    for (const x of [0, Math.floor(box.x) - 1, Math.ceil(box.x + box.width) + 1, shot.width - 1]) {
      if (at(x, y).some(v => v !== 0)) return false;
    }
  }
  return true;
}

test('the tour plays in Chromium from the disk, exact to the native player', async () => {
  const work = s.tempDir();
  const browser = await s.launchBrowser();
  try {
    const page = await s.openPage(browser, tourPage);
    await page.setViewportSize(kViewport);
    await page.evaluate(() => window.mode13.ready);
    assert.equal(await page.title(), 'tour');

    // Before the start: the DOS screen the show finds (as its first refresh shows it, the fade
    // just begun: the same text, dimmed), and the start line.
    const line = page.locator('#mode13-line');
    assert.equal(await line.isVisible(), true);
    assert.equal(await line.textContent(), 'click or press a key to start');
    const dos = await canvasPixels(page);
    const first = nativeFrames(work, 'first', [1]).png(1);
    assert.deepEqual([dos.width, dos.height], [720, 400]);
    let lit = 0;
    for (let i = 0; i < dos.rgb.length; i += 3) {
      const shown = dos.rgb[i] + dos.rgb[i + 1] + dos.rgb[i + 2] > 0;
      assert.equal(shown, first.rgb[i] + first.rgb[i + 1] + first.rgb[i + 2] > 0, `pixel ${i / 3}`);
      if (shown) ++lit;
    }
    assert.ok(lit > 5000, `${lit} lit pixels: the DOS prompt`);

    // A key starts the show; that key does not reach it (the show would close at once).
    await page.keyboard.press('Space');
    assert.equal(await line.isVisible(), false);
    await page.waitForFunction(() => window.mode13.shownFrame >= 360, null, { timeout: 20000 });

    // The picture at 4:3, as large as the window allows, centred on black, with sharp pixels;
    // the refresh shown is one of those around the screenshot, exactly as the native player gives
    // it, with the band's text moving.
    const box = await page.locator('#mode13-screen').boundingBox();
    assert.ok(Math.abs(box.width * 3 - box.height * 4) < 2, JSON.stringify(box));
    assert.ok(Math.abs(box.height - kViewport.height) < 1, JSON.stringify(box));
    assert.ok(Math.abs(box.x * 2 + box.width - kViewport.width) < 1, JSON.stringify(box));
    const before = await page.evaluate(() => window.mode13.shownFrame);
    const shot = s.decodePng(await page.screenshot());
    const after = await page.evaluate(() => window.mode13.shownFrame);
    const candidates = [];
    for (let f = before - 2; f <= after + 2; ++f) candidates.push(f);
    const played = nativeFrames(work, 'played', [...candidates, before - 10]);
    const match = candidates.find(f => showsPicture(shot, played.png(f), box));
    assert.ok(match, `the screenshot shows none of the native refreshes ${before - 2}-${after + 2}`);
    const band = changedRows(played.dump(match), played.dump(before - 10));
    assert.ok(band.length > 10 && band[band.length - 1] - band[0] < 50, `rows ${band}`);

    // The sound: the audio graph plays what the show makes, from its first sample, and the first
    // 2 s of samples the show made are the native player's.
    const graph = await page.evaluate(() => window.mode13.sound);
    assert.equal(graph.state, 'running');
    assert.ok(Math.abs(graph.scheduled - graph.made) < kSampleRate / 10,
        `made ${graph.made}, scheduled ${graph.scheduled}`);
    const sound = Buffer.from(await page.evaluate(() => window.mode13.soundSamples()), 'base64');
    const samples = new Int16Array(sound.buffer, sound.byteOffset, sound.byteLength / 2);
    assert.ok(samples.length >= 2 * kSampleRate, `${samples.length} samples`);
    const wav = path.join(work, 'tour.wav');
    try {
      s.mode13('run', tourDir, '--headless', '--stop-after-seconds', '3', '--wav', wav);
    } catch (e) {
      if (e.status !== 3) throw e;
    }
    const native = s.wavSamples(fs.readFileSync(wav)).subarray(0, 2 * kSampleRate);
    assert.deepEqual(Array.from(samples.subarray(0, 2 * kSampleRate)), Array.from(native));

    // A second key closes the show; its final text screen stays with the closing message, as the
    // native player leaves it (the cursor on or off).
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.getElementById('mode13-screen').width === 720,
        null, { timeout: 20000 });
    const final = nativeFrames(work, 'final', [1400, 1408], 600);
    const message = fs.readFileSync(path.join(tourDir, 'show.toml'), 'utf8')
        .match(/^closing_message = "(.*)"$/m)[1];
    const cells = final.dump(1400).subarray(770, 770 + 2 * message.length);
    assert.equal(String.fromCharCode(...cells.filter((_, i) => i % 2 === 0)), message);
    const screens = [final.png(1400).rgb, final.png(1408).rgb];
    await page.waitForFunction(() => window.mode13.shownFrame > 0, null, { timeout: 5000 });
    let shown = null;
    for (let tries = 0; tries < 50; ++tries) {
      shown = await canvasPixels(page);
      if (screens.some(rgb => Buffer.compare(rgb, shown.rgb) === 0)) break;
      await page.waitForTimeout(100);
    }
    assert.ok(screens.some(rgb => Buffer.compare(rgb, shown.rgb) === 0),
        'the final screen is not the native one');

    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

// The web player and every page built from it carry Mode13's licence and the notices of what
// they hold, as `mode13 --licences` prints them, in one comment of the page.
test('the page carries the licence and the notices', async () => {
  const notices = fs.readFileSync(path.join(s.sourceDir, 'LICENSE'), 'utf8') + '\n' +
      fs.readFileSync(path.join(s.sourceDir, 'NOTICES.md'), 'utf8');
  assert.equal(s.mode13('--licences').toString('utf8'), notices);
  const browser = await s.launchBrowser();
  try {
    for (const file of [path.join(s.binDir, 'intro.html'), tourPage]) {
      const page = await s.openPage(browser, file);
      const comments = await page.evaluate(() => {
        const found = [];
        const walk = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
        while (walk.nextNode()) found.push(walk.currentNode.data);
        return found;
      });
      assert.equal(comments.filter(c => c.endsWith('\n\n' + notices)).length, 1, file);
      await page.close();
    }
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
