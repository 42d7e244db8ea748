#!/usr/bin/env node
'use strict';
// What the studio's module costs: its size (raw and gzip), the time to open it, and the latency of
// a check of the tour after each keystroke (a character typed into the script, as an editor sends
// every change), of a build of each kind and of a native 'mode13 check' for comparison.
//
// Usage: bench/studio_check.js [BUILD_DIR] [KEYSTROKES]   (after make, which builds the module
// where emscripten is installed)

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const buildDir = path.resolve(process.argv[2] || 'build/release');
const keystrokes = Number(process.argv[3] || 300);
const binDir = path.join(buildDir, 'bin');
const sourceDir = path.resolve(__dirname, '..');
const Studio = require(path.join(sourceDir, 'tools/studio/studio.js'));

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}
function figures(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return `median ${percentile(sorted, 50).toFixed(1)} ms, 95th percentile ` +
    `${percentile(sorted, 95).toFixed(1)} ms, slowest ${sorted[sorted.length - 1].toFixed(1)} ms ` +
    `(${times.length} runs)`;
}
function timed(run) {
  const start = performance.now();
  const value = run();
  return [performance.now() - start, value];
}

(async () => {
  const wasm = fs.readFileSync(path.join(binDir, 'mode13-studio.wasm'));
  const js = fs.readFileSync(path.join(binDir, 'mode13-studio.js'));
  console.log(`module: mode13-studio.wasm ${wasm.length} bytes (gzip -9: ` +
    `${zlib.gzipSync(wasm, { level: 9 }).length}), mode13-studio.js ${js.length} bytes (gzip -9: ` +
    `${zlib.gzipSync(js, { level: 9 }).length})`);

  const openStart = performance.now();
  const studio = await Studio.open(require(path.join(binDir, 'mode13-studio.js')),
    { wasmBinary: wasm });
  console.log(`open (compile and start the module): ${(performance.now() - openStart).toFixed(1)} ms`);

  const tour = path.join(sourceDir, 'examples/tour');
  const show = studio.newShow(tour);
  for (const name of fs.readdirSync(tour, { recursive: true })) {
    const file = path.join(tour, name);
    if (fs.statSync(file).isFile()) show.setFile(name.split(path.sep).join('/'), fs.readFileSync(file));
  }
  const [first] = timed(() => show.check());
  console.log(`first check of the tour: ${first.toFixed(1)} ms`);

  // Each keystroke types one more character into the script's first line and checks again.
  let script = fs.readFileSync(path.join(tour, 'script.txt'), 'utf8');
  const times = [];
  for (let i = 0; i < keystrokes; ++i) {
    script = String.fromCharCode(97 + i % 26) + script;
    const [t, checked] = timed(() => {
      show.setFile('script.txt', script);
      return show.check();
    });
    if (!checked.ok && i === 0) throw new Error(checked.text);
    times.push(t);
  }
  console.log(`check of the tour per keystroke: ${figures(times)}`);

  // A show whose picture is a photo: the importer fits it and builds its palette at every check.
  const photo = path.join(require('node:os').tmpdir(), `mode13-studio-bench-${process.pid}.jpg`);
  try {
    execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'testsrc2=size=960x600',
      '-frames:v', '1', '-q:v', '3', '-y', photo]);
    const withPhoto = studio.newShow('photo');
    withPhoto.setFile('photo.jpg', fs.readFileSync(photo));
    const photoTimes = [];
    for (let i = 0; i < 20; ++i) {
      photoTimes.push(timed(() => {
        withPhoto.setFile('show.toml', `picture = "photo.jpg"\nclosing_message = "${'x'.repeat(i)}"\n`);
        return withPhoto.check();
      })[0]);
    }
    console.log(`check of a show with a 960x600 JPEG photo per keystroke: ${figures(photoTimes)}`);
  } catch (e) {
    console.log(`(no ffmpeg for the photo: ${e.message.split('\n')[0]})`);
  } finally {
    fs.rmSync(photo, { force: true });
  }

  const players = { show: null, linux: 'intro', dos: 'intro-dos.exe', web: 'intro.html',
    windows: 'intro-windows.exe' };
  for (const [kind, player] of Object.entries(players)) {
    if (player && !fs.existsSync(path.join(binDir, player))) continue;
    const bytes = player ? fs.readFileSync(path.join(binDir, player)) : null;
    const runs = [];
    for (let i = 0; i < 20; ++i) runs.push(timed(() => show.build(kind, bytes, 'tour'))[0]);
    console.log(`build of the tour to ${kind}: ${figures(runs)}`);
  }

  const native = [];
  for (let i = 0; i < 20; ++i)
    native.push(timed(() => execFileSync(path.join(binDir, 'mode13'), ['check', tour],
      { stdio: 'ignore' }))[0]);
  console.log(`native 'mode13 check examples/tour' (a whole process): ${figures(native)}`);
})();
