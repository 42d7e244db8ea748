'use strict';
// Exactness: the page's test hook plays the show headless inside the browser, and the refreshes
// it gives (frame dumps: mode, blanking, DAC, picture indices or text screen) equal the native
// `mode13 run --headless --dump-frames` byte for byte, for the tour and for the starter show.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support.js');

// The opening, the entry, the band, a key at frame 600, the closing and the final screen.
const kFrames = [1, 30, 64, 100, 250, 400, 599, 610, 640, 700, 900, 908];
const kKeyFrame = 600;

function nativeDumps(source, dir) {
  fs.mkdirSync(dir);
  s.mode13('run', source, '--headless', '--key-at-frame', String(kKeyFrame),
      '--dump-frames', kFrames.join(','), '--dump-dir', dir);
  return new Map(kFrames.map(f => [f,
    fs.readFileSync(path.join(dir, `frame-${String(f).padStart(6, '0')}.bin`))]));
}

test('the page gives the native refreshes', async t => {
  const work = s.tempDir();
  const starter = path.join(work, 'starter');
  s.mode13('new', starter);
  s.mode13('build', starter, '-o', path.join(work, 'starter.html'));
  const shows = [
    { name: 'tour', source: path.join(s.sourceDir, 'examples', 'tour'),
      page: path.join(s.sourceDir, 'docs', 'tour.html'), dumps: path.join(work, 'tour-dumps') },
    { name: 'starter', source: starter, page: path.join(work, 'starter.html'),
      dumps: path.join(work, 'starter-dumps') },
  ];
  const browser = await s.launchBrowser();
  try {
    for (const show of shows) {
      await t.test(show.name, async () => {
        const page = await s.openPage(browser, show.page);
        await page.evaluate(() => window.mode13.ready);
        const answer = await page.evaluate(([frames, key]) =>
          window.mode13.refreshDumps(frames, [key]), [kFrames, kKeyFrame]);
        const got = s.parseDumps(answer);
        const want = nativeDumps(show.source, show.dumps);
        assert.deepEqual([...got.keys()], kFrames);
        const modes = new Set();
        for (const f of kFrames) {
          assert.ok(Buffer.compare(got.get(f), want.get(f)) === 0, `${show.name} refresh ${f}`);
          modes.add(want.get(f)[0]);
        }
        assert.deepEqual([...modes].sort((a, b) => a - b), [0x03, 0x13], 'both the picture and the text screen');
        await page.close();
      });
    }
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
