'use strict';
// The studio's module against the command line: every output it builds, every folder it unpacks
// or starts and every check it reports equals what mode13 makes of the same folder, byte for byte.

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { binDir, sourceDir, openStudio, tempDir, mode13, mode13Status, folderFiles, showOf } =
  require('./support.js');

const work = tempDir();
const players = {
  linux: path.join(binDir, 'intro'),
  dos: path.join(binDir, 'intro-dos.exe'),
  web: path.join(binDir, 'intro.html'),
  windows: path.join(binDir, 'intro-windows.exe'),
};
// The file each kind is written to, and how the command line is told its kind.
const outputs = {
  show: { file: 'out.show', args: [] },
  linux: { file: 'out', args: [] },
  dos: { file: 'OUT.EXE', args: [] },
  web: { file: 'out.html', args: [] },
  windows: { file: 'out.exe', args: ['--target', 'windows'] },
};
const kinds = Object.keys(outputs).filter(k => k === 'show' || fs.existsSync(players[k]));

// A picture that only a photo's path takes: made by ffmpeg from its test pattern, as JPEG, GIF
// and an RGB PNG of another size.
function photo(name, ...codec) {
  const file = path.join(work, name);
  execFileSync(process.env.MODE13_FFMPEG || 'ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i',
    'testsrc2=size=400x300', '-frames:v', '1', ...codec, '-y', file]);
  return file;
}

// The folders: the examples, the starter as 'mode13 new' writes it, with and without a photo of
// its own, and folders whose picture is such a photo.
function folders() {
  const list = [path.join(sourceDir, 'examples/tour'), path.join(sourceDir, 'examples/midi-tune')];
  const starter = path.join(work, 'starter');
  mode13('new', starter);
  list.push(starter);
  const jpeg = photo('photo.jpg', '-q:v', '3');
  const own = path.join(work, 'own');
  mode13('new', own, '--picture', jpeg);
  list.push(own);
  for (const [name, file] of [['jpeg', jpeg], ['gif', photo('photo.gif')],
    ['png', photo('photo.png', '-pix_fmt', 'rgb24')]]) {
    const dir = path.join(work, name);
    fs.mkdirSync(dir);
    fs.copyFileSync(file, path.join(dir, path.basename(file)));
    fs.writeFileSync(path.join(dir, 'show.toml'),
      `picture = "${path.basename(file)}"\n[effects]\nentry = "fade_in_from_black"\n`);
    list.push(dir);
  }
  return list;
}

test('the module', async t => {
  const studio = await openStudio();
  const dirs = folders();

  await t.test('builds every output byte for byte as mode13 build does', () => {
    for (const dir of dirs) {
      const show = showOf(studio, dir, folderFiles(dir));
      for (const kind of kinds) {
        const out = path.join(work, 'cli-' + outputs[kind].file);
        mode13('build', dir, '-o', out, ...outputs[kind].args);
        const player = kind === 'show' ? null : fs.readFileSync(players[kind]);
        const built = show.build(kind, player, path.basename(dir));
        assert.ok(built.ok, `${dir} ${kind}: ${built.error || built.lines}`);
        assert.ok(Buffer.from(built.fileBytes[built.file]).equals(fs.readFileSync(out)),
          `${kind} of ${dir} differs from mode13 build's`);
      }
      show.close();
    }
  });

  await t.test('checks as mode13 check reports, with each diagnostic at its place', () => {
    const broken = path.join(work, 'broken');
    fs.cpSync(path.join(sourceDir, 'examples/tour'), broken, { recursive: true });
    const script = fs.readFileSync(path.join(broken, 'script.txt'), 'utf8');
    fs.writeFileSync(path.join(broken, 'script.txt'), 'Hello [Qz,3] there\n' + script);
    fs.appendFileSync(path.join(broken, 'show.toml'), '\n[bnad]\ny = 400\n');
    // Damaged pictures: each decoder's way out of a file that ends too soon.
    const damaged = [];
    for (const name of ['photo.jpg', 'photo.gif', 'photo.png']) {
      const dir = path.join(work, 'damaged-' + path.extname(name).slice(1));
      fs.mkdirSync(dir);
      const bytes = fs.readFileSync(path.join(work, name));
      fs.writeFileSync(path.join(dir, name), bytes.subarray(0, bytes.length >> 1));
      fs.writeFileSync(path.join(dir, 'show.toml'), `picture = "${name}"\n`);
      damaged.push(dir);
    }
    for (const dir of [...dirs, broken, ...damaged]) {
      const cli = mode13Status('check', dir);
      const show = showOf(studio, dir, folderFiles(dir));
      const checked = show.check();
      assert.equal(checked.text, cli.stderr, dir);
      assert.equal(checked.ok, cli.status === 0, dir);
      // The caret text of each diagnostic is the report's, and starts at its own place.
      for (const d of checked.diagnostics) {
        assert.ok(cli.stderr.includes(d.text), d.text);
        const at = d.line > 0 ? `${d.file}:${d.line}:${d.column}: ${d.severity}: ` :
          `${d.file}: ${d.severity}: `;
        assert.ok(d.text.startsWith(at + d.message), d.text);
        assert.equal(path.join(dir, d.path), d.file);
      }
      show.close();
    }
    const show = showOf(studio, broken, folderFiles(broken));
    const places = show.check().diagnostics.map(d => [d.path, d.line, d.severity]);
    assert.deepEqual(places.filter(p => p[0] === 'script.txt')[0], ['script.txt', 1, 'error']);
    assert.ok(places.some(p => p[0] === 'show.toml' && p[2] === 'error'));
    show.close();
  });

  await t.test('unpacks every output into the files mode13 unpack writes', () => {
    const tour = path.join(sourceDir, 'examples/tour');
    const show = showOf(studio, tour, folderFiles(tour));
    for (const kind of kinds) {
      const built = show.build(kind, kind === 'show' ? null : fs.readFileSync(players[kind]), 'tour');
      const file = path.join(work, 'unpack-' + outputs[kind].file);
      fs.writeFileSync(file, built.fileBytes[built.file]);
      const dir = path.join(work, 'unpacked-' + kind);
      mode13('unpack', file, '-o', dir);
      const unpacked = studio.unpack(built.fileBytes[built.file], file, dir);
      assert.ok(unpacked.ok, unpacked.error);
      const cli = folderFiles(dir);
      assert.deepEqual(Object.keys(unpacked.fileBytes).sort(), Object.keys(cli).sort());
      for (const [name, bytes] of Object.entries(cli))
        assert.ok(Buffer.from(unpacked.fileBytes[name]).equals(bytes), `${kind}: ${name}`);
    }
    show.close();
    const junk = studio.unpack(new Uint8Array(5000), 'junk.bin', 'junk');
    assert.equal(junk.ok, false);
    assert.equal(junk.error, 'junk.bin: neither a content image nor a built intro');
    const page = studio.unpack(fs.readFileSync(path.join(binDir, 'intro.html')), 'intro.html', 'x');
    assert.equal(page.ok, true, page.error);
  });

  await t.test('starts the starter show as mode13 new writes it', () => {
    const jpeg = path.join(work, 'photo.jpg');
    for (const [dir, picture] of [[path.join(work, 'starter'), null],
      [path.join(work, 'own'), jpeg]]) {
      const started = picture ? studio.starter(dir, fs.readFileSync(picture), picture) :
        studio.starter(dir);
      assert.ok(started.ok, started.error);
      const cli = folderFiles(dir);
      assert.deepEqual(Object.keys(started.fileBytes).sort(), Object.keys(cli).sort());
      for (const [name, bytes] of Object.entries(cli))
        assert.ok(Buffer.from(started.fileBytes[name]).equals(bytes), `${dir}: ${name}`);
    }
    const refused = studio.starter('bad', new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2]), 'bad.png');
    assert.equal(refused.ok, false);
    assert.match(refused.error, /^bad\.png: error: /);
  });

  await t.test('gives the picture as the show has it, with the import\'s report', () => {
    const dir = path.join(work, 'jpeg');
    const show = showOf(studio, dir, folderFiles(dir));
    const picture = show.picture();
    assert.equal(picture.imported, true);
    assert.equal(picture.report.format, 'JPEG');
    assert.equal(picture.report.way, 'built');
    const note = show.check().infos.find(i => i.path === 'photo.jpg');
    assert.equal(note.message, picture.report.note);
    // The payload starts with the three effect numbers, then the palette and the pixels.
    const image = show.build('show').fileBytes['jpeg.show'];
    assert.deepEqual(picture.fileBytes.palette, image.subarray(19, 19 + 768));
    assert.deepEqual(picture.fileBytes.pixels, image.subarray(19 + 768, 19 + 768 + 64000));
    show.setFile('show.toml', 'picture = "photo.jpg"\n[picture]\nfile_x = 1\n');
    assert.equal(show.picture().ok, false);
    show.close();
    const starter = path.join(work, 'starter');
    const drawn = showOf(studio, starter, folderFiles(starter)).picture();
    assert.equal(drawn.report.way, 'as_is');
    assert.deepEqual(drawn.cycling.map(c => [c.first, c.last]), [[160, 175], [250, 255]]);
  });

  await t.test('lists a MIDI file\'s tracks and what check says of it', () => {
    const dir = path.join(sourceDir, 'examples/midi-tune');
    const show = showOf(studio, dir, folderFiles(dir));
    const midi = show.midi('tune.mid');
    assert.ok(midi.ok);
    assert.deepEqual(midi.voices, ['highest', 'lowest', 'last']);
    assert.ok(midi.tracks.length >= 3);
    assert.ok(midi.tracks.some(t => t.channels.some(c => c.channel === 10)));
    const cli = mode13Status('check', dir).stderr;
    assert.ok(midi.infos.length > 0);
    for (const info of midi.infos) assert.ok(cli.includes(info.text), info.text);
    assert.equal(show.midi('none.mid').ok, false);
    show.close();
  });

  await t.test('writes the folder as a .zip that unzip makes into a folder building the same bytes', () => {
    const tour = path.join(sourceDir, 'examples/tour');
    const files = folderFiles(tour);
    const show = showOf(studio, 'tour', files);
    const zipped = show.zip();
    assert.equal(zipped.file, 'tour.zip');
    const bytes = zipped.fileBytes['tour.zip'];
    assert.ok(Buffer.from(show.zip().fileBytes['tour.zip']).equals(bytes), 'the same bytes again');
    const dir = path.join(work, 'unzipped');
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, 'tour.zip'), bytes);
    execFileSync('unzip', ['-q', 'tour.zip'], { cwd: dir });
    mode13('build', tour, '-o', path.join(work, 'zip-a.show'));
    mode13('build', path.join(dir, 'tour'), '-o', path.join(work, 'zip-b.show'));
    assert.ok(fs.readFileSync(path.join(work, 'zip-a.show')).equals(
      fs.readFileSync(path.join(work, 'zip-b.show'))));
    const back = studio.readZip(bytes, 'tour.zip');
    assert.equal(back.folder, 'tour');
    assert.deepEqual(Object.keys(back.fileBytes).sort(), Object.keys(files).sort());
    for (const [name, content] of Object.entries(files))
      assert.ok(Buffer.from(back.fileBytes[name]).equals(content), name);
    const damaged = Buffer.from(bytes);
    damaged[damaged.length - 10] ^= 0xFF;
    const refused = studio.readZip(damaged, 'tour.zip');
    assert.equal(refused.ok, false);
    assert.match(refused.error, /^tour\.zip: [^\n]+$/);
    show.close();
  });

  await t.test('gives the settings of README.md\'s table, and refuses names outside the folder', () => {
    const settings = studio.settings();
    const readme = fs.readFileSync(path.join(sourceDir, 'README.md'), 'utf8');
    assert.ok(readme.includes(settings.markdown));
    const fit = settings.settings.find(s => s.section === 'picture' && s.keys[0].name === 'fit');
    assert.deepEqual(fit.keys[0].choices.map(c => c.name), ['cover', 'contain', 'stretch']);
    const show = studio.newShow('x');
    for (const name of ['../out.txt', '/etc/passwd', '', 'fonts/']) assert.equal(show.setFile(name, 'a').ok, false, name);
    assert.equal(show.setFile('./fonts/../a.psf', 'a').ok, true);
    assert.equal(show.removeFile('a.psf'), true);
    assert.equal(show.removeFile('a.psf'), false);
    show.close();
  });
});
