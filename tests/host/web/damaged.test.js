'use strict';
// A page whose show block is damaged says so in its line, instead of a blank page, and does not
// start: one base64 character changed anywhere is caught by the image's check value. The line
// says the cause once, in the page's words, and wraps rather than being cut where the window is
// narrow; in Chromium and in Firefox ESR. A page whose image was written before images carried a
// check value plays.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support.js');

const kBlockStart = '<script type="application/octet-stream" id="mode13-show">';

// The tour's page with its show block's text changed by `damage`.
function damagedPage(work, name, damage) {
  const page = fs.readFileSync(path.join(s.sourceDir, 'docs', 'tour.html'), 'latin1');
  const start = page.indexOf(kBlockStart) + kBlockStart.length;
  const end = page.indexOf('</script>', start);
  const file = path.join(work, `${name}.html`);
  fs.writeFileSync(file, page.slice(0, start) + damage(page.slice(start, end)) + page.slice(end),
      'latin1');
  return file;
}

// The block's text with the base64 character at `at` (counted without line breaks) changed.
function changedCharacter(block, at) {
  let seen = -1;
  for (let i = 0; i < block.length; ++i) {
    if (/\s/.test(block[i])) continue;
    if (++seen === at) return block.slice(0, i) + (block[i] === 'A' ? 'B' : 'A') + block.slice(i + 1);
  }
  throw new Error(`the block has no character ${at}`);
}

const kImageBytes = 105052;
const kDamaged = "This page's show is damaged: its check value does not match; build the page again.";

const cases = [
  { name: 'a character in the middle', damage: b => changedCharacter(b, 70000), says: kDamaged },
  // Characters 16 to 21 hold bytes 12 to 15 of the header, the check value.
  { name: 'a character of the check value', damage: b => changedCharacter(b, 18), says: kDamaged },
  // The last image byte is the first character of the last four (then one more and '==').
  { name: 'the last byte', damage: b => changedCharacter(b, Math.floor(kImageBytes / 3) * 4),
    says: kDamaged },
  { name: 'not base64', damage: b => b.replace('A', '*'),
    says: "This page's show is damaged: its block is not base64 text." },
  { name: 'cut short', damage: b => b.slice(0, Math.floor(b.length / 8) * 4),
    says: /^This page's show is damaged: image is \d+ bytes long, must be \d+ \(16-byte header \+ payload\)\.$/ },
  { name: 'wrong magic', damage: b => 'AAAA' + b.trimStart().slice(4),
    says: "This page's show is damaged: not a content image (wrong magic bytes)." },
  { name: 'empty', damage: () => '\n', says: 'This page holds no show.' },
];
// Widths at which every line must show whole: wrapped where it is longer than the window.
const kWidths = [1000, 480];

for (const browserKind of s.browsers()) {
  test(`${browserKind.name}: a damaged show block gives its cause in the page's line, whole`,
      async t => {
    const work = s.tempDir();
    const browser = await browserKind.launch();
    try {
      for (const c of cases) {
        await t.test(c.name, async () => {
          const page = await browser.openPage(damagedPage(work, c.name, c.damage));
          await assert.rejects(page.evaluate(() => window.mode13.ready));
          for (const width of kWidths) {
            await page.setViewport({ width, height: 700 });
            const line = await s.lineSeen(page);
            assert.ok(line.shown, `${width} px: the line does not show`);
            if (typeof c.says === 'string') assert.equal(line.text, c.says);
            else assert.match(line.text, c.says);
            assert.ok(!line.cut, `${width} px: the line is cut: ${JSON.stringify(line)}`);
            assert.ok(line.lines <= 3, `${width} px: ${line.lines} lines`);
          }
          // No key starts anything.
          await page.press('Space');
          assert.equal(await page.evaluate(() => window.mode13.started), false);
          await page.close();
        });
      }
      // Said once, in the page's words: nothing of emscripten's runtime on the console.
      assert.deepEqual(browser.errors, []);
      const runtime = browser.messages.filter(m => /ASSERTIONS|Aborted\(/.test(m));
      assert.deepEqual(runtime, []);
    } finally {
      await browser.close();
    }
  });
}

// The header of an image written before images carried a check value: version 1, and the payload
// size where the check value stands.
function version1(block) {
  const image = Buffer.from(block.replace(/\s+/g, ''), 'base64');
  image.writeUInt16LE(1, 8);
  image.writeUInt32LE(kImageBytes - 16, 12);
  return '\n' + image.toString('base64') + '\n';
}

test('a show written before images carried a check value plays in the page', async () => {
  const work = s.tempDir();
  const browser = await s.launchBrowser();
  try {
    const page = await s.openPage(browser, damagedPage(work, 'version1', version1));
    await page.evaluate(() => window.mode13.ready);
    const line = page.locator('#mode13-line');
    assert.equal(await line.textContent(), 'click or press a key to start');
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => window.mode13.started), true);
    await page.waitForFunction(() => window.mode13.shownFrame > 10);
    assert.equal(await line.isVisible(), false);
    await page.close();
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
