'use strict';
// The studio's page as `mode13 studio` writes it, opened from the disk in Chromium and Firefox ESR
// as an author uses it: no console errors and the starter show playing; an unknown command typed
// into the script gets check's own diagnostic under its line, and fixing it clears it and plays
// the show again; a reload keeps the edited show exactly; the tour's folder dropped in as a .zip
// downloads as the .show and the web page that `mode13 build` makes; shows renamed and deleted
// (the prompt and the confirm answered), and a full storage said in one line while the page goes
// on.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const p = require('./page_support.js');

const { web } = p;
const work = web.tempDir();
const tourDir = path.join(web.sourceDir, 'examples', 'tour');

// The page as `mode13 studio -o FILE` writes it: the build's studio.html, byte for byte.
const page = path.join(work, 'studio.html');
web.mode13('studio', '-o', page);
test('mode13 studio writes the built page, one file of at most 4 MB', () => {
  const built = fs.readFileSync(path.join(web.binDir, 'studio.html'));
  assert.ok(Buffer.compare(fs.readFileSync(page), built) === 0);
  assert.ok(built.length <= 4 * 1024 * 1024, `${built.length} bytes`);
});

// The starter's folder as `mode13 new` writes it, with `script` for its script.txt: what
// `mode13 check` says of it, line by line.
function nativeCheck(name, script) {
  const dir = path.join(work, name);
  fs.rmSync(dir, { recursive: true, force: true });
  web.mode13('new', dir);
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  const { spawnSync } = require('node:child_process');
  const run = spawnSync(path.join(web.binDir, 'mode13'), ['check', name],
    { cwd: work, encoding: 'utf8' });
  return run.stdout + run.stderr;
}

// The tour's folder as a .zip, made by unzip's peer: zip, from the folder itself.
function tourZip() {
  const { execFileSync } = require('node:child_process');
  const zip = path.join(work, 'tour.zip');
  if (!fs.existsSync(zip))
    execFileSync('zip', ['-q', '-r', zip, 'tour'], { cwd: path.dirname(tourDir) });
  return fs.readFileSync(zip);
}

function nativeBuild(name, ...args) {
  const out = path.join(work, name);
  if (!fs.existsSync(out)) web.mode13('build', tourDir, '-o', out, ...args);
  return fs.readFileSync(out);
}

for (const kind of web.browsers()) {
  test(`the studio in ${kind.name}`, async t => {
    const browser = await kind.launch();
    t.after(() => browser.close());
    let studio = await p.openStudio(browser, page);
    let edited = null;  // the show as the reload test left it

    await t.test('opens from the disk with the starter show playing', async () => {
      await studio.waitFor(() => window.studio.preview.frame > 20 && window.studio.preview.state === 1,
        undefined, 20000);
      const { name, files } = await p.showFiles(studio);
      assert.equal(name, 'mine');
      const starter = path.join(work, `starter-${kind.name}`);
      web.mode13('new', starter);
      p.assertSameFiles(files, p.folderFiles(starter), 'the starter show');
    });

    await t.test("an unknown command gets check's diagnostic under its line until it is fixed",
      async () => {
        const script = (await p.showFiles(studio)).files['script.txt'].toString();
        const restarts = (await studio.evaluate(() => window.studio.preview)).restarts;
        await p.typeAtLineEnd(studio, 'script', 3, '[Zq,1]');
        await studio.waitFor(() => window.studio.said('script').length > 0, undefined, 5000);
        const said = await studio.evaluate(() => window.studio.said('script'));
        const lines = script.split('\n');
        lines[2] += '[Zq,1]';
        const native = nativeCheck('mine', lines.join('\n'));
        assert.equal(said.length, 1, JSON.stringify(said));
        assert.equal(said[0].line, 3);
        assert.equal(said[0].severity, 'error');
        assert.ok(native.startsWith(said[0].text + '\n'), `${said[0].text}\n${native}`);
        assert.match(said[0].text, /^mine\/script\.txt:3:\d+: error: /);
        // The last good show plays on meanwhile.
        const preview = await studio.evaluate(() => window.studio.preview);
        assert.equal(preview.restarts, restarts);
        assert.equal(preview.state, 1);
        for (let i = 0; i < 6; ++i) await studio.raw.keyboard.press('Backspace');
        await studio.waitFor(() => window.studio.said('script').length === 0, undefined, 5000);
        await studio.waitFor(r => window.studio.preview.restarts > r, restarts, 5000);
        assert.equal((await p.showFiles(studio)).files['script.txt'].toString(), script);
      });

    await t.test("show.toml's form and its text are kept in step", async () => {
      const restarts = (await studio.evaluate(() => window.studio.preview)).restarts;
      await studio.evaluate(() => {
        const opening = document.getElementById('setting-effects-opening');
        opening.value = 'fade_text_screen';
        opening.dispatchEvent(new Event('change'));
      });
      await studio.waitFor(r => window.studio.preview.restarts > r, restarts, 5000);
      let toml = (await p.showFiles(studio)).files['show.toml'].toString();
      assert.match(toml, /^opening = "fade_text_screen"$/m);
      assert.equal(await studio.evaluate(() => window.studio.editorText('toml')), toml);
      // The text edited: the form follows.
      const line = toml.split('\n').findIndex(l => l.startsWith('closing_message = ')) + 1;
      await p.typeAtLineEnd(studio, 'toml', line, '');
      await studio.raw.keyboard.press('Backspace');
      await studio.raw.keyboard.press('Backspace');
      await studio.raw.keyboard.type('?"');
      await studio.waitFor(() => document.getElementById('setting-top-closing_message').value
        .endsWith('tune.mml?'), undefined, 5000);
      toml = (await p.showFiles(studio)).files['show.toml'].toString();
      assert.match(toml, /^closing_message = ".*tune\.mml\?"$/m);
    });

    await t.test('a reload keeps the edited show exactly', async () => {
      await p.typeAtLineEnd(studio, 'script', 1, ' Edited in the studio.');
      await studio.waitFor(() => window.studio.check && window.studio.check.ok, undefined, 5000);
      await studio.evaluate(() => window.studio.kept());
      const before = await p.showFiles(studio);
      assert.match(before.files['script.txt'].toString(), /Edited in the studio\./);
      await studio.close();
      studio = await p.openStudio(browser, page);
      const after = await p.showFiles(studio);
      assert.equal(after.name, before.name);
      p.assertSameFiles(after.files, before.files, 'the show after a reload');
      edited = after;
    });

    await t.test("the tour dropped in as a .zip downloads as mode13 build's outputs", async () => {
      await p.drop(studio, 'body', { 'tour.zip': tourZip() });
      await studio.waitFor(() => window.studio.name === 'tour', undefined, 10000);
      p.assertSameFiles((await p.showFiles(studio)).files, p.folderFiles(tourDir), 'the tour');
      for (const [output, native] of [['show', () => nativeBuild('tour.show')],
        ['web', () => nativeBuild('tour.html')]]) {
        const got = await p.download(studio, output);
        assert.ok(Buffer.compare(got.bytes, native()) === 0, `the ${output} download (${got.name})`);
      }
    });

    await t.test('the shows are kept by name: the list switches back to the edited one', async () => {
      const shows = await studio.evaluate(() =>
        [...document.getElementById('show-list').options].map(o => o.value));
      assert.deepEqual(shows, ['mine', 'tour']);
      await p.choose(studio, 'mine');
      p.assertSameFiles((await p.showFiles(studio)).files, edited.files, 'the edited show');
      assert.deepEqual(browser.errors, []);
    });

    await t.test('a show renamed is kept under its new name only; a name taken is refused',
      async () => {
        assert.match(await p.answering(studio, '#show-rename', 'tour'), /new name/);
        await studio.waitFor(() => document.getElementById('line').className === 'error');
        assert.equal(await p.line(studio), 'There is a show named tour already: choose another name.');
        assert.equal(await studio.evaluate(() => window.studio.name), 'mine');
        assert.deepEqual(await p.shows(studio), ['mine', 'tour']);
        // A change typed just before is kept with the show, under the new name.
        await p.typeAtLineEnd(studio, 'script', 1, ' Renamed.');
        await p.answering(studio, '#show-rename', 'edited');
        await studio.waitFor(() => document.getElementById('line').textContent ===
          'Renamed mine to edited.');
        assert.equal(await studio.evaluate(() => window.studio.name), 'edited');
        assert.deepEqual(await p.shows(studio), ['edited', 'tour']);
        await studio.evaluate(() => window.studio.kept());
        const before = await p.showFiles(studio);
        assert.match(before.files['script.txt'].toString(), /Renamed\./);
        await studio.close();
        studio = await p.openStudio(browser, page);
        const after = await p.showFiles(studio);
        assert.equal(after.name, 'edited');
        p.assertSameFiles(after.files, before.files, 'the renamed show after a reload');
        assert.deepEqual(await p.shows(studio), ['edited', 'tour']);
      });

    await t.test('a show deleted is gone; the last one deleted leaves the starter show', async () => {
      assert.equal(await p.answering(studio, '#show-delete', false),
        'Delete the show edited from this browser?');
      assert.equal(await studio.evaluate(() => window.studio.name), 'edited');
      assert.deepEqual(await p.shows(studio), ['edited', 'tour']);
      await p.answering(studio, '#show-delete', true);
      await studio.waitFor(() => document.getElementById('line').textContent ===
        'Deleted edited; this is tour.');
      assert.equal(await studio.evaluate(() => window.studio.name), 'tour');
      assert.deepEqual(await p.shows(studio), ['tour']);
      p.assertSameFiles((await p.showFiles(studio)).files, p.folderFiles(tourDir), 'the tour');
      const restarts = (await studio.evaluate(() => window.studio.preview)).restarts;
      await p.answering(studio, '#show-delete', true);
      await studio.waitFor(() => document.getElementById('line').textContent ===
        'Deleted tour; this is mine, the starter show of mode13 new.');
      assert.equal(await studio.evaluate(() => window.studio.name), 'mine');
      assert.deepEqual(await p.shows(studio), ['mine']);
      p.assertSameFiles((await p.showFiles(studio)).files,
        p.folderFiles(path.join(work, `starter-${kind.name}`)), 'the starter show');
      await studio.waitFor(r => window.studio.preview.restarts > r && window.studio.preview.state === 1,
        restarts, 5000);
      await studio.evaluate(() => window.studio.kept());
      await studio.close();
      studio = await p.openStudio(browser, page);
      assert.equal(await studio.evaluate(() => window.studio.name), 'mine');
      assert.deepEqual(await p.shows(studio), ['mine']);
    });

    await t.test('a full storage: one line says the change is not kept, and the page goes on',
      async () => {
        await studio.close();
        studio = await p.openStudio(browser, page, { fillable: true });
        await studio.evaluate(() => { window.__storageFull = true; });
        const restarts = (await studio.evaluate(() => window.studio.preview)).restarts;
        await p.typeAtLineEnd(studio, 'script', 1, ' Not kept.');
        const unkept = 'This browser did not keep the last change (its storage is full): ' +
          'download the show as a .zip to keep it.';
        await studio.waitFor(text => document.getElementById('line').textContent === text, unkept);
        assert.equal(await studio.evaluate(() => document.getElementById('line').className), 'error');
        // The change is the show's all the same: it plays, and the .zip holds it.
        await studio.waitFor(r => window.studio.preview.restarts > r, restarts, 5000);
        const zip = await p.download(studio, 'zip');
        const zipFile = path.join(work, `unkept-${kind.name}.zip`);
        fs.writeFileSync(zipFile, zip.bytes);
        const { execFileSync } = require('node:child_process');
        assert.match(execFileSync('unzip', ['-p', zipFile, 'mine/script.txt']).toString(), /Not kept\./);
        assert.equal(await p.line(studio), `Downloaded mine.zip: the show folder. ${unkept}`);
        // Room again: the next change, of another file, writes the whole show, the refused change
        // with it.
        await studio.evaluate(() => { window.__storageFull = false; });
        await studio.evaluate(() => {
          const opening = document.getElementById('setting-effects-opening');
          opening.value = 'fade_text_screen';
          opening.dispatchEvent(new Event('change'));
        });
        await studio.evaluate(() => window.studio.kept());
        assert.equal(await p.line(studio), 'This browser keeps mine again.');
        const before = await p.showFiles(studio);
        assert.match(before.files['script.txt'].toString(), /Not kept\./);
        assert.match(before.files['show.toml'].toString(), /^opening = "fade_text_screen"$/m);
        await studio.close();
        studio = await p.openStudio(browser, page, { fillable: true });
        p.assertSameFiles((await p.showFiles(studio)).files, before.files, 'the show kept again');
        // A new show made while the storage is full: it is edited and played all the same.
        await studio.evaluate(() => { window.__storageFull = true; });
        const restartsNew = (await studio.evaluate(() => window.studio.preview)).restarts;
        await studio.evaluate(() => document.getElementById('show-new').click());
        await studio.waitFor(text => document.getElementById('line').textContent === text,
          `A new show, mine-2: the starter show of mode13 new. ${unkept}`);
        assert.equal(await studio.evaluate(() => window.studio.name), 'mine-2');
        await studio.waitFor(r => window.studio.preview.restarts > r && window.studio.check.ok,
          restartsNew, 5000);
        // Switched away and back while the storage is full: the page held the show and its change.
        await p.typeAtLineEnd(studio, 'script', 1, ' Held.');
        await studio.waitFor(() => new TextDecoder().decode(window.studio.files().get('script.txt'))
          .includes(' Held.'));
        await p.choose(studio, 'mine');
        assert.deepEqual(await p.shows(studio), ['mine', 'mine-2']);
        await p.choose(studio, 'mine-2');
        const held = await p.showFiles(studio);
        assert.match(held.files['script.txt'].toString(), / Held\.$/m);
        // Room again: the next change writes it whole.
        await studio.evaluate(() => { window.__storageFull = false; });
        await p.typeAtLineEnd(studio, 'script', 1, ' Kept.');
        await studio.evaluate(() => window.studio.kept());
        assert.equal(await p.line(studio), 'This browser keeps mine-2 again.');
        const kept = await p.showFiles(studio);
        await studio.close();
        studio = await p.openStudio(browser, page);
        assert.deepEqual(await p.shows(studio), ['mine', 'mine-2']);
        await p.choose(studio, 'mine-2');
        p.assertSameFiles((await p.showFiles(studio)).files, kept.files, 'the show held, kept');
        assert.deepEqual(browser.errors, []);
      });
  });
}
