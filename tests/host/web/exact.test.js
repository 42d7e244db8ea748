'use strict';
// Exactness: the page's test hook plays the show headless inside the browser, and the refreshes
// it gives (frame dumps: mode, blanking, DAC, picture indices or text screen) equal the native
// `mode13 run --headless --dump-frames` byte for byte, for the tour and for the starter show, in
// Chromium and in Firefox ESR. The hook takes the lists that the native player takes and refuses
// the others at once, saying why as the native player does.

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

for (const browserKind of s.browsers()) {
  test(`${browserKind.name}: the page gives the native refreshes`, async t => {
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
    const browser = await browserKind.launch();
    try {
      for (const show of shows) {
        await t.test(show.name, async () => {
          const page = await browser.openPage(show.page);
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
          assert.deepEqual([...modes].sort((a, b) => a - b), [0x03, 0x13],
              'both the picture and the text screen');
          await page.close();
        });
      }
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  });
}

// Lists the hook refuses, and the native player's option that refuses the same list for the same
// reason (none: a limit of the hook's own).
const kRefused = [
  { frames: [0], native: ['--dump-frames', '0'], says: "'0' is not a frame number (1 or more)" },
  { frames: [-1], native: ['--dump-frames', '-1'], says: "'-1' is not a frame number" },
  { frames: [1.5], native: ['--dump-frames', '1.5'], says: "'1.5' is not a frame number" },
  { frames: [4294967295], native: ['--dump-frames', '4294967295'],
    says: 'frame 4294967295 comes after the stop time at 600 s, whose last frame is 42051' },
  { frames: '9-3', native: ['--dump-frames', '9-3'], says: "'9-3' ends before it starts" },
  { frames: [], says: "'' is not a frame number" },
  { frames: [1], keyFrames: [0], native: ['--key-at-frame', '0'], says: 'not a frame number (1 or more)' },
  { frames: [1], keyFrames: [-1], native: ['--key-at-frame', '-1'], says: 'not a frame number (1 or more)' },
  { frames: '1-1001', says: '1001 refreshes asked for, at most 1000 at a time' },
];

test('the hook refuses at once what the native player refuses', async () => {
  const work = s.tempDir();
  const browser = await s.launchBrowser();
  try {
    const page = await s.openPage(browser, path.join(s.sourceDir, 'docs', 'tour.html'));
    await page.evaluate(() => window.mode13.ready);
    for (const c of kRefused) {
      const started = Date.now();
      const error = await page.evaluate(([frames, keys]) => {
        try {
          window.mode13.refreshDumps(frames, keys);
          return null;
        } catch (e) {
          return e.message;
        }
      }, [c.frames, c.keyFrames || []]);
      assert.ok(error && error.includes(c.says), `${JSON.stringify(c.frames)}: ${error}`);
      // Refused before any playing: far less than the seconds a long list would take.
      assert.ok(Date.now() - started < 5000, `${JSON.stringify(c.frames)} took ${Date.now() - started} ms`);
      if (!c.native) continue;
      const args = ['run', 'builtin', '--headless', ...c.native];
      if (c.native[0] === '--dump-frames') args.push('--dump-dir', work);
      assert.throws(() => s.mode13(...args), e => e.status === 2 && String(e.stderr).includes(c.says),
          `mode13 ${args.join(' ')}`);
    }
    // The largest lists it takes still play: the last refresh before the stop time.
    const last = s.parseDumps(await page.evaluate(() => window.mode13.refreshDumps([42051])));
    assert.deepEqual([...last.keys()], [42051]);
    await page.close();
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
