#!/usr/bin/env node
'use strict';
// What the studio's page costs an author, in Chromium headless (Debian's, through the browser
// tests' playwright-core), from the disk:
// - the page's size;
// - opening: from the start of the page's load to the starter show's first frame in the preview,
//   with the editors ready (each of ROUNDS fresh profiles);
// - check per keystroke, the tour open: from a key going down in the script's editor to the
//   diagnostics shown for the text it made (the animation frame after check has run), keys typed
//   a fifth of a second apart: median and 95th percentile;
// - the preview's restart after a change: from the key going down to the first frame of the
//   changed show drawn (the check's delay, check, build and the first refresh included);
// - seeking the tour to 60 s and to 600 s: from the slider's seek to the first frame drawn there;
// - the tab's memory: the resident memory of the page's renderer process (from /proc), with
//   the tour open, and the studio's module's and the player's WebAssembly memories in it.
//
// Usage: bench/studio_page.js [--build DIR] [--rounds N] [--keys N]
// (after make, which builds BUILD_DIR/bin/studio.html, and make test-release, which installs
// the browser driver into BUILD_DIR/tests/host/web)

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const sourceDir = path.resolve(__dirname, '..');
const buildDir = path.resolve(option('--build', path.join(sourceDir, 'build', 'release')));
const rounds = Number(option('--rounds', 5));
const keys = Number(option('--keys', 60));
const page = path.join(buildDir, 'bin', 'studio.html');
const tourDir = path.join(sourceDir, 'examples', 'tour');
const { chromium } = require(path.join(buildDir, 'tests', 'host', 'web', 'node_modules',
  'playwright-core'));

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const median = values => quantile(values, 0.5);
const ms = v => `${v.toFixed(1)} ms`;

// The resident memory (bytes) of the largest renderer process of the Chromium whose profile is
// `profile` (the tab's: the others are spare renderers that hold no page), and how many there
// are.
function rendererMemory(profile) {
  let total = 0;
  let count = 0;
  for (const pid of fs.readdirSync('/proc').filter(n => /^\d+$/.test(n))) {
    let line;
    try {
      line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    if (!line.includes('--type=renderer') || line.includes('--extension-process')) continue;
    const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
    // A renderer of this browser: its parent chain holds the browser started with `profile`.
    let parent = pid;
    let ours = false;
    for (let i = 0; i < 6 && parent > 1; ++i) {
      const stat = fs.readFileSync(`/proc/${parent}/stat`, 'utf8').split(') ')[1].split(' ');
      parent = Number(stat[1]);
      try {
        if (fs.readFileSync(`/proc/${parent}/cmdline`, 'utf8').includes(profile)) ours = true;
      } catch {
        break;
      }
    }
    if (ours) {
      total = Math.max(total, 1024 * Number(/VmRSS:\s+(\d+)/.exec(status)[1]));
      ++count;
    }
  }
  return { total, count };
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-bench-studio-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.MODE13_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 900 },
  });
  const tab = context.pages()[0] || await context.newPage();
  return { context, tab, profile, close: async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  } };
}

// Milliseconds from the page's start to the first frame of the starter show.
async function opening() {
  const b = await launch();
  await b.tab.goto(pathToFileURL(page).href);
  await b.tab.waitForFunction(() => window.studio && window.studio.readyMs !== undefined,
    undefined, { timeout: 30000 });
  const firstFrame = await b.tab.evaluate(() => window.studio.preview.firstFrameMs);
  await b.close();
  return firstFrame;
}

async function main() {
  console.log(`page: ${fs.statSync(page).size} bytes (${(fs.statSync(page).size / 1e6).toFixed(2)} MB)`);
  const opens = [];
  for (let i = 0; i < rounds; ++i) opens.push(await opening());
  console.log(`opening to a playing, editable show: median ${ms(median(opens))} ` +
    `(${opens.map(v => v.toFixed(0)).join(', ')})`);

  const b = await launch();
  const tab = b.tab;
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => window.studio && window.studio.readyMs !== undefined);
  await tab.setInputFiles('#folder-input', tourDir);
  await tab.waitForFunction(() => window.studio.name === 'tour' && window.studio.check.ok);
  await sleep(500);

  // Check per keystroke: letters typed into the script's first line, apart enough that each is
  // checked on its own.
  await tab.evaluate(() => window.studio.placeCursor('script', 1));
  const before = (await tab.evaluate(() => window.studio.timings)).length;
  for (let i = 0; i < keys; ++i) {
    await tab.keyboard.type(i % 2 ? 'a' : ' ');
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
    await tab.keyboard.type('b');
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
  const js = await tab.evaluate(() => performance.memory.usedJSHeapSize);
  const renderer = rendererMemory(b.profile);
  console.log(`tab memory: ${(renderer.total / 1e6).toFixed(0)} MB resident (the largest of ${renderer.count} ` +
    `renderer processes); JavaScript heap ${(js / 1e6).toFixed(0)} MB ` +
    `(the module's WebAssembly memory ${(heaps.module / 1e6).toFixed(0)} MB, the player's ` +
    `${(heaps.player / 1e6).toFixed(0)} MB)`);
  await b.close();
}

main().catch(e => {
  console.error(`bench/studio_page.js: ${e.message}`);
  process.exit(1);
});
