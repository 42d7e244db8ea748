'use strict';
// The tour made in the studio's page, in Chromium and Firefox ESR (the heavier cases; page.test.js
// runs the common ones): its folder opened, every download byte for byte what `mode13 build
// examples/tour` makes, the .zip round trip, the preview seeking to 60 s showing native
// --dump-frames' refresh, a JPEG dropped as the picture giving the command line's .show, and bad
// input refused in one line with the show untouched. The folder picker is Chromium's only:
// WebDriver BiDi's input.setFiles gives a file input files, never a folder, so Firefox opens the
// tour as a .zip through the page's file input instead.
// MODE13_STUDIO_SCREENSHOT=FILE also writes Chromium's screenshot of the page there
// (docs/studio.png).

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const p = require('./page_support.js');
const module_ = require('./support.js');

const { web } = p;
const work = web.tempDir();
const tourDir = path.join(web.sourceDir, 'examples', 'tour');
const page = path.join(work, 'studio.html');
web.mode13('studio', '-o', page);

// The outputs of `mode13 build examples/tour`, by the page's download buttons.
const kOutputs = {
  show: ['tour.show'], linux: ['tour'], dos: ['TOUR.EXE'], web: ['tour.html'],
  windows: ['tour-windows.exe', '--target', 'windows'], libretro: ['tour.show'],
};
const players = { linux: 'intro', dos: 'intro-dos.exe', web: 'intro.html',
  windows: 'intro-windows.exe' };

function native(source, [name, ...args]) {
  const out = path.join(work, 'native', name);
  fs.mkdirSync(path.dirname(out), { recursive: true });
  if (!fs.existsSync(out)) web.mode13('build', source, '-o', out, ...args);
  return fs.readFileSync(out);
}

// A refresh dump (mode 13h) as the RGBA the page draws: each index through the DAC,
// round(c x 255 / 63).
function dumpRgba(dump) {
  assert.equal(dump[0], 0x13, 'a graphics refresh');
  const rgba = Buffer.alloc(320 * 200 * 4);
  for (let i = 0; i < 64000; ++i) {
    const c = 2 + 3 * dump[770 + i];
    for (let k = 0; k < 3; ++k) rgba[4 * i + k] = Math.round(dump[c + k] * 255 / 63);
    rgba[4 * i + 3] = 255;
  }
  return rgba;
}

// Opens `file` (a path) through the page's "File…" input, as the file picker gives it.
async function openFile(studio, file) {
  await studio.setFiles('#file-input', file);
}

// The fixtures every browser's run shares, made once: the tour as a .zip (by zip, from the
// folder), a folder and a .zip of 10 000 files each (the .zip written by the studio's own module).
let shared = null;
async function fixtures() {
  if (shared) return shared;
  const tourZip = path.join(work, 'zipped', 'tour.zip');
  fs.mkdirSync(path.dirname(tourZip));
  execFileSync('zip', ['-q', '-r', tourZip, 'tour'], { cwd: path.dirname(tourDir) });
  const manyFolder = path.join(work, 'many');
  fs.mkdirSync(path.join(manyFolder, 'f'), { recursive: true });
  fs.copyFileSync(path.join(tourDir, 'show.toml'), path.join(manyFolder, 'show.toml'));
  for (let i = 1; i < 10000; ++i) fs.writeFileSync(path.join(manyFolder, 'f', `${i}.txt`), 'x');
  const manyZip = path.join(work, 'many.zip');
  const m = await module_.openStudio();
  const show = m.newShow('many');
  for (let i = 0; i < 10000; ++i) show.setFile(`f/${i}.txt`, 'x');
  const zipped = show.zip();
  show.close();
  fs.writeFileSync(manyZip, zipped.fileBytes[zipped.file]);
  shared = { tourZip, manyFolder, manyZip };
  return shared;
}

for (const kind of web.browsers()) {
  test(`the tour in the studio, in ${kind.name}`, async t => {
    const chromium = kind.name === 'chromium';
    const { tourZip, manyFolder, manyZip } = await fixtures();
    const browser = await kind.launch();
    t.after(() => browser.close());
    const studio = await p.openStudio(browser, page);
    const tourFiles = p.folderFiles(tourDir);
    const own = path.join(work, kind.name);  // this browser's files
    fs.mkdirSync(own);

    await t.test(chromium ? 'opened through the folder picker' : 'opened as a .zip', async () => {
      await studio.setFiles(chromium ? '#folder-input' : '#file-input', chromium ? tourDir : tourZip);
      await studio.waitFor(() => window.studio.name === 'tour', undefined, 10000);
      p.assertSameFiles((await p.showFiles(studio)).files, tourFiles, 'the tour');
      await studio.waitFor(() => window.studio.check.ok && window.studio.preview.restarts > 1,
        undefined, 5000);
    });

    await t.test("every download is mode13 build's output, byte for byte", async () => {
      for (const [output, args] of Object.entries(kOutputs)) {
        const player = players[output];
        if (player && !fs.existsSync(path.join(web.binDir, player))) continue;
        const got = await p.download(studio, output);
        assert.ok(Buffer.compare(got.bytes, native(tourDir, args)) === 0,
          `the ${output} download (${got.name}) differs`);
      }
    });

    await t.test("a seek to 60 s shows native --dump-frames' refresh", async () => {
      await studio.evaluate(() => window.studio.seek(60));
      await studio.waitFor(() => window.studio.preview.landing !== null && !window.studio.preview.seeking,
        undefined, 30000);
      const landing = await studio.evaluate(() => {
        const l = window.studio.preview.landing;
        let text = '';
        for (let i = 0; i < l.rgba.length; i += 0x8000)
          text += String.fromCharCode.apply(null, l.rgba.subarray(i, i + 0x8000));
        return { frame: l.frame, width: l.width, height: l.height, base64: btoa(text) };
      });
      // Refresh k is at k x 800 x 449 / 25 175 000 s: 60 s is refresh 4205.
      assert.ok(landing.frame >= 4205 && landing.frame < 4215, `refresh ${landing.frame}`);
      const dumps = path.join(own, 'dumps');
      fs.mkdirSync(dumps);
      try {
        web.mode13('run', tourDir, '--headless', '--stop-after-seconds', '61', '--dump-frames',
          String(landing.frame), '--dump-dir', dumps);
      } catch (e) {
        if (e.status !== 3) throw e;  // 3: stopped at the time limit, as asked
      }
      const dump = fs.readFileSync(path.join(dumps, `frame-${String(landing.frame).padStart(6, '0')}.bin`));
      assert.equal(`${landing.width}x${landing.height}`, '320x200');
      assert.ok(Buffer.compare(Buffer.from(landing.base64, 'base64'), dumpRgba(dump)) === 0,
        `refresh ${landing.frame} differs from the native one`);
      if (chromium && process.env.MODE13_STUDIO_SCREENSHOT) {
        await studio.waitFor(() => window.studio.preview.time > 62, undefined, 10000);
        await studio.raw.screenshot({ path: process.env.MODE13_STUDIO_SCREENSHOT });
      }
    });

    await t.test('the .zip round trip: unzip gives the folder, and the page opens it again', async () => {
      const zip = await p.download(studio, 'zip');
      assert.equal(zip.name, 'tour.zip');
      const zipFile = path.join(own, 'round', 'tour.zip');
      fs.mkdirSync(path.dirname(zipFile), { recursive: true });
      fs.writeFileSync(zipFile, zip.bytes);
      execFileSync('unzip', ['-q', zipFile, '-d', path.join(own, 'round')]);
      const unzipped = path.join(own, 'round', 'tour');
      p.assertSameFiles(p.folderFiles(unzipped), tourFiles, 'the unzipped folder');
      assert.ok(Buffer.compare(native(unzipped, [`round-${kind.name}.show`]),
        native(tourDir, kOutputs.show)) === 0);
      await openFile(studio, zipFile);
      await studio.waitFor(() => window.studio.name === 'tour-2', undefined, 10000);
      p.assertSameFiles((await p.showFiles(studio)).files, tourFiles, 'the .zip opened again');
    });

    await t.test('bad input is refused in one line, the show untouched', async () => {
      const before = await p.showFiles(studio);
      const picture = fs.readFileSync(path.join(tourDir, 'picture.png'));
      const big = path.join(own, 'big.png');
      fs.writeFileSync(big, '');
      fs.truncateSync(big, 200 * 1024 * 1024);
      const brokenZip = path.join(own, 'broken.zip');
      fs.writeFileSync(brokenZip, fs.readFileSync(path.join(own, 'round', 'tour.zip')).subarray(0, 3000));
      const midi = Buffer.from('MThd\0\0\0\x06\0\x01\0\x02\x01\xe0MTrk\0\0\x10\0\0\x90', 'latin1');
      const cases = [
        ['a damaged PNG as the picture', () => p.drop(studio, '#picture-drop',
          { 'broken.png': picture.subarray(0, picture.length >> 1) }), /broken\.png/],
        ['a damaged MIDI file as the tune', () => p.drop(studio, '#tune-drop', { 'broken.mid': midi }),
          /broken\.mid/],
        ['a damaged .zip', () => openFile(studio, brokenZip), /broken\.zip/],
        ['a file of 200 MB', () => openFile(studio, big), /big\.png.*200 MB/],
        ['a .zip of 10 000 files', () => openFile(studio, manyZip), /many\.zip/],
        // Chromium's only: WebDriver BiDi gives Firefox's folder picker no folder.
        ...(chromium ? [['a folder of 10 000 files through the folder picker',
          () => studio.setFiles('#folder-input', manyFolder), /^many: holds more than 1000 files/]] : []),
      ];
      for (const [what, give, names] of cases) {
        await studio.evaluate(() => { document.getElementById('line').textContent = ''; });
        await give();
        await studio.waitFor(() => document.getElementById('line').textContent !== '', undefined, 10000);
        const line = await p.line(studio);
        assert.equal(await studio.evaluate(() => document.getElementById('line').className), 'error',
          `${what}: ${line}`);
        assert.match(line, names, what);
        assert.ok(!line.includes('\n') && !/Something went wrong|Error:|undefined/.test(line),
          `${what}: ${line}`);
        const after = await p.showFiles(studio);
        assert.equal(after.name, before.name, what);
        p.assertSameFiles(after.files, before.files, what);
      }
    });

    await t.test("a JPEG, a MIDI file and a font dropped in give the command line's .show", async () => {
      const jpeg = path.join(own, 'photo.jpg');
      execFileSync(process.env.MODE13_FFMPEG || 'ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i',
        'testsrc2=size=400x300', '-frames:v', '1', '-q:v', '3', '-y', jpeg]);
      await p.drop(studio, '#picture-drop', { 'photo.jpg': fs.readFileSync(jpeg) });
      await studio.waitFor(() => window.studio.files().has('photo.jpg') && window.studio.check.ok,
        undefined, 10000);
      const tourToml = tourFiles['show.toml'].toString();
      let toml = (await p.showFiles(studio)).files['show.toml'].toString();
      assert.equal(toml, tourToml.replace('picture = "picture.png"', 'picture = "photo.jpg"'));
      // The picture's panel: the result and its palette, the cycling entries marked.
      await studio.evaluate(() => window.studio.showTab('Picture'));
      const panel = await studio.evaluate(() => ({
        swatches: document.querySelectorAll('#palette div').length,
        cycling: document.querySelectorAll('#palette div.cycling').length,
        report: document.getElementById('picture-report').textContent,
      }));
      assert.equal(panel.swatches, 256);
      assert.ok(panel.cycling > 0, JSON.stringify(panel));
      assert.match(panel.report, /^400×300 JPEG, scaled to 320×200/);

      const midi = fs.readFileSync(path.join(web.sourceDir, 'examples', 'midi-tune', 'tune.mid'));
      await p.drop(studio, '#tune-drop', { 'tune.mid': midi });
      await studio.waitFor(() => window.studio.files().has('tune.mid') && window.studio.check.ok,
        undefined, 10000);
      await studio.evaluate(() => window.studio.showTab('Tune'));
      const tune = await studio.evaluate(() => ({
        tracks: document.querySelectorAll('#tune-view table.list tr').length - 1,
        voices: [...document.getElementById('tune-setting-tune-voice').options].map(o => o.value),
      }));
      assert.ok(tune.tracks >= 1, JSON.stringify(tune));
      assert.deepEqual(tune.voices.filter(v => v), ['highest', 'lowest', 'last']);
      // A channel of the file's chosen by its button: [tune] channel names it.
      const channel = await studio.evaluate(() => {
        const button = document.querySelector('#tune-view button[data-choose^="channel-"]');
        button.click();
        return Number(button.dataset.choose.slice('channel-'.length));
      });
      await studio.waitFor(c => new TextDecoder().decode(window.studio.files().get('show.toml'))
        .includes(`channel = ${c}`) && window.studio.check.ok, channel, 5000);

      const font = fs.readFileSync(path.join(tourDir, 'fonts', 'display.psf'));
      await p.drop(studio, '#font-drop', { 'big.psf': font });
      await studio.waitFor(() => window.studio.files().has('fonts/big.psf') && window.studio.check.ok,
        undefined, 10000);
      toml = (await p.showFiles(studio)).files['show.toml'].toString();
      assert.match(toml, /^file = "tune\.mid"/m);
      assert.match(toml, /^4 = "fonts\/big\.psf"/m);

      const folder = path.join(own, 'dropped', 'tour');
      fs.cpSync(tourDir, folder, { recursive: true });
      fs.copyFileSync(jpeg, path.join(folder, 'photo.jpg'));
      fs.writeFileSync(path.join(folder, 'tune.mid'), midi);
      fs.writeFileSync(path.join(folder, 'fonts', 'big.psf'), font);
      fs.writeFileSync(path.join(folder, 'show.toml'), toml);
      p.assertSameFiles((await p.showFiles(studio)).files, p.folderFiles(folder), 'the dropped files');
      const got = await p.download(studio, 'show');
      assert.ok(Buffer.compare(got.bytes, native(folder, [`dropped-${kind.name}.show`])) === 0);
      assert.deepEqual(browser.errors, []);
    });

    await t.test('"The key" brings the closing: the DOS screen with the closing message', async () => {
      await studio.evaluate(() => document.getElementById('key').click());
      await studio.waitFor(() => document.getElementById('screen').width === 720, undefined, 20000);
    });

    await t.test('a .show and each built program open as mode13 unpack makes them', async () => {
      for (const [output, args] of Object.entries(kOutputs)) {
        if (output === 'libretro') continue;
        const player = players[output];
        if (player && !fs.existsSync(path.join(web.binDir, player))) continue;
        const built = path.join(work, 'native', args[0]);
        const unpacked = path.join(own, 'unpacked', output);
        fs.mkdirSync(path.dirname(unpacked), { recursive: true });
        web.mode13('unpack', built, '-o', unpacked);
        const name = await studio.evaluate(() => window.studio.name);
        await openFile(studio, built);
        await studio.waitFor(n => window.studio.name !== n, name, 10000);
        p.assertSameFiles((await p.showFiles(studio)).files, p.folderFiles(unpacked), output);
      }
      assert.deepEqual(browser.errors, []);
    });

    await t.test('a browser without WebAssembly gets one line that says so', async () => {
      // Firefox's own setting, where the page's global cannot be taken away before its scripts.
      const other = kind.noWebAssembly ? null : await kind.launch({ webAssembly: false });
      const bare = await (other || browser).openPage(page,
        { beforeScript: kind.noWebAssembly || null });
      try {
        await bare.waitFor(() => document.getElementById('line').textContent !== '', undefined, 10000);
        assert.equal(await p.line(bare), 'The studio cannot start in this browser: this browser ' +
          'runs no WebAssembly (or has it switched off), which the studio needs.');
      } finally {
        await bare.close();
        if (other) await other.close();
      }
    });
  });
}
