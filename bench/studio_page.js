#!/usr/bin/env node
'use strict';
// What the studio's page costs an author, in Chromium or Firefox ESR headless (Debian's, through
// the browser tests' drivers: tests/host/web/support.js and firefox.js), from the disk:
// - the page's size;
// - opening: from the start of the page's load to the starter show's first frame in the preview,
//   with the editors ready (each of ROUNDS fresh profiles);
// - check per keystroke, the tour open: from a key going down in the script's editor to the
//   diagnostics shown for the text it made (the animation frame after check has run), keys typed
//   a fifth of a second apart: median and 95th percentile;
// - the preview's restart after a change: from the key going down to the first frame of the
//   changed show drawn (the check's delay, check, build and the first refresh included);
// - seeking the tour to 60 s and to 600 s: from the slider's seek to the first frame drawn there;
// - the tab's memory: the resident memory of the page's process (Chromium's renderer, Firefox's
//   content process; from /proc), with the tour open, and the studio's module's and the player's
//   WebAssembly memories in it.
// The tour comes in as a .zip dropped on the page.
//
// Usage: bench/studio_page.js [--build DIR] [--browser chromium|firefox] [--rounds N] [--keys N]
// (after make, which builds BUILD_DIR/bin/studio.html, and make test-release, which installs
// the browser driver into BUILD_DIR/tests/host/web)

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const sourceDir = path.resolve(__dirname, '..');
const buildDir = path.resolve(option('--build', path.join(sourceDir, 'build', 'release')));
const rounds = Number(option('--rounds', 5));
const keys = Number(option('--keys', 60));
const browserName = option('--browser', 'chromium');
const page = path.join(buildDir, 'bin', 'studio.html');
const tourDir = path.join(sourceDir, 'examples', 'tour');
// The tests' drivers, from where the browser tests installed them.
process.env.NODE_PATH = path.join(buildDir, 'tests', 'host', 'web', 'node_modules');
process.env.MODE13_BIN_DIR = path.join(buildDir, 'bin');
process.env.MODE13_SOURCE_DIR = sourceDir;
require('node:module').Module._initPaths();
const web = require(path.join(sourceDir, 'tests', 'host', 'web', 'support.js'));
const firefox = browserName === 'firefox' ? require(path.join(sourceDir, 'tests', 'host', 'web', 'firefox.js')) : null;

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const median = values => quantile(values, 0.5);
const ms = v => `${v.toFixed(1)} ms`;

// The resident memory (bytes) of the largest page process (a renderer, a content process) of the
// browser below this process (the tab's: the others are spare ones that hold no page), and how
// many there are.
function pageMemory() {
  let total = 0;
  let count = 0;
  for (const pid of fs.readdirSync('/proc').filter(n => /^\d+$/.test(n))) {
    let line;
    try {
      line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    const isPage = browserName === 'firefox' ? line.includes('-contentproc') && line.includes('tab')
      : line.includes('--type=renderer') && !line.includes('--extension-process');
    if (!isPage) continue;
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    // A process of this browser: this process is among its parents.
    let parent = pid;
    let ours = false;
    for (let i = 0; i < 8 && parent > 1 && !ours; ++i) {
      try {
        parent = Number(fs.readFileSync(`/proc/${parent}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      } catch {
        break;
      }
      ours = parent === process.pid;
    }
    if (ours) {
      total = Math.max(total, 1024 * Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
      ++count;
    }
  }
  return { total, count };
}

async function launch() {
  return browserName === 'firefox' ? firefox.launch() : web.browsers()[0].launch();
}

// The studio open in a new browser: { browser, tab }.
async function openStudio() {
  const browser = await launch();
  const tab = await browser.openPage(page, { viewport: { width: 1400, height: 900 } });
  await tab.waitFor(() => window.studio && window.studio.readyMs !== undefined, undefined, 30000);
  return { browser, tab };
}

// Milliseconds from the page's start to the first frame of the starter show.
async function opening() {
  const { browser, tab } = await openStudio();
  const firstFrame = await tab.evaluate(() => window.studio.preview.firstFrameMs);
  await browser.close();
  return firstFrame;
}

async function main() {
  console.log(`${browserName}; page: ${fs.statSync(page).size} bytes (${(fs.statSync(page).size / 1e6).toFixed(2)} MB)`);
  const opens = [];
  for (let i = 0; i < rounds; ++i) opens.push(await opening());
  console.log(`opening to a playing, editable show: median ${ms(median(opens))} ` +
    `(${opens.map(v => v.toFixed(0)).join(', ')})`);

  const { browser, tab } = await openStudio();
  const zip = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-bench-studio-')), 'tour.zip');
  execFileSync('zip', ['-q', '-r', zip, 'tour'], { cwd: path.dirname(tourDir) });
  await tab.evaluate(base64 => {
    const data = new DataTransfer();
    data.items.add(new File([Uint8Array.from(atob(base64), c => c.charCodeAt(0))], 'tour.zip'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true,
      cancelable: true }));
  }, fs.readFileSync(zip).toString('base64'));
  fs.rmSync(path.dirname(zip), { recursive: true, force: true });
  await tab.waitFor(() => window.studio.name === 'tour' && window.studio.check.ok);
  await sleep(500);

  // Check per keystroke: letters typed into the script's first line, apart enough that each is
  // checked on its own.
  await tab.evaluate(() => window.studio.placeCursor('script', 1));
  const before = (await tab.evaluate(() => window.studio.timings)).length;
  for (let i = 0; i < keys; ++i) {
    await tab.raw.keyboard.type(i % 2 ? 'a' : ' ');
    await sleep(200);
  }
  const timings = (await tab.evaluate(() => window.studio.timings)).slice(before);
  console.log(`check per keystroke (tour, ${timings.length} keys): median ${ms(median(timings))}, ` +
    `95th percentile ${ms(quantile(timings, 0.95))}`);

  // The preview's restart: a key that changes the show, to the first frame of the new one.
  const restarts = [];
  for (let i = 0; i < Math.min(keys, 20); ++i) {
    const waiting = tab.evaluate(() => new Promise(resolve => {
      const restarts = window.studio.preview.restarts;
      let down = null;
      addEventListener('keydown', e => { down = e.timeStamp; }, { capture: true, once: true });
      const look = () => {
        const p = window.studio.preview;
        if (down !== null && p.restarts > restarts && p.frameMs > p.restartedMs)
          resolve(p.frameMs - down);
        else requestAnimationFrame(look);
      };
      look();
    }));
    await sleep(50);
    await tab.raw.keyboard.type('b');
    restarts.push(await waiting);
    await sleep(300);
  }
  console.log(`preview restart after a change: median ${ms(median(restarts))}, ` +
    `95th percentile ${ms(quantile(restarts, 0.95))}`);

  for (const seconds of [60, 600]) {
    const times = [];
    for (let i = 0; i < 3; ++i) {
      times.push(await tab.evaluate(seconds => new Promise(resolve => {
        const start = performance.now();
        window.studio.seek(seconds);
        const look = () => {
          const p = window.studio.preview;
          if (!p.seeking && p.landing !== null) resolve(p.landing.ms - start);
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }), seconds));
    }
    console.log(`seek to ${seconds} s: median ${ms(median(times))} (${times.map(v => v.toFixed(0)).join(', ')})`);
  }

  await sleep(1000);
  const heaps = await tab.evaluate(() => window.studio.memory);
  const js = await tab.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  const memory = pageMemory();
  console.log(`tab memory: ${(memory.total / 1e6).toFixed(0)} MB resident (the largest of ${memory.count} ` +
    `page processes)${js ? `; JavaScript heap ${(js / 1e6).toFixed(0)} MB` : ''} ` +
    `(the module's WebAssembly memory ${(heaps.module / 1e6).toFixed(0)} MB, the player's ` +
    `${(heaps.player / 1e6).toFixed(0)} MB)`);
  await browser.close();
}

main().catch(e => {
  console.error(`bench/studio_page.js: ${e.message}`);
  process.exit(1);
});
