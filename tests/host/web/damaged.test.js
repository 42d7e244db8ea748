'use strict';
// A page whose show block is damaged says so in one line in the page, instead of a blank page,
// and does not start.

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

const cases = [
  { name: 'not base64', damage: b => b.replace('A', '*'), says: 'not base64' },
  { name: 'cut short', damage: b => b.slice(0, Math.floor(b.length / 8) * 4), says: 'bytes long' },
  { name: 'wrong magic', damage: b => 'AAAA' + b.trimStart().slice(4), says: 'wrong magic' },
  { name: 'empty', damage: () => '\n', says: 'holds no show' },
];

test('a damaged show block gives one line in the page', async t => {
  const work = s.tempDir();
  const browser = await s.launchBrowser();
  try {
    for (const c of cases) {
      await t.test(c.name, async () => {
        const page = await s.openPage(browser, damagedPage(work, c.name, c.damage));
        await assert.rejects(page.evaluate(() => window.mode13.ready));
        const line = page.locator('#mode13-line');
        assert.equal(await line.isVisible(), true);
        const text = await line.textContent();
        assert.match(text, /^This page cannot play its show: /);
        assert.ok(text.includes(c.says), text);
        assert.ok(!text.includes('\n'), text);
        const box = await line.boundingBox();
        assert.ok(box.height < 30, `one line: ${JSON.stringify(box)}`);
        // No key starts anything.
        await page.keyboard.press('Space');
        assert.equal(await page.evaluate(() => window.mode13.started), false);
        await page.close();
      });
    }
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});
