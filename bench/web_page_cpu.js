#!/usr/bin/env node
'use strict';
// What the tour's page costs in a browser, against the browser's own floor and the native window.
//
// Each round, for SECONDS of wall time each, in turn:
// - the floor: a minimal page that only puts a 320x200 canvas, scaled to 4:3 as the player's is,
//   to the screen with a new picture at each refresh of 70 Hz (at most one an animation frame);
// - the page: the tour's page (docs/tour.html) playing from its start key;
// - the native window: `mode13 run examples/tour` in a window under Xvfb.
// Chromium runs headless (its renderer, GPU and other processes counted, from /proc); the
// figures are CPU seconds per wall second. Prints each round, then the medians over the rounds
// and the medians of the round-by-round ratios page / floor and page / native window. Also the
// page's size and the time from opening it to its first frame.
//
// Usage: bench/web_page_cpu.js [--build DIR] [--seconds S] [--rounds N] [--size WxH]
//        bench/web_page_cpu.js --only floor|page [--seconds S]   (one session, for timing the
//        whole process from outside)
// (after make test-release, which installs the browser driver into
// BUILD_DIR/tests/host/web; the native window needs Xvfb)

const { execFileSync, spawn } = require('node:child_process');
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
const seconds = Number(option('--seconds', 10));
const rounds = Number(option('--rounds', 3));
const [width, height] = option('--size', '1280x960').split('x').map(Number);
const tourPage = path.join(sourceDir, 'docs', 'tour.html');
const { chromium } = require(path.join(buildDir, 'tests', 'host', 'web', 'node_modules',
    'playwright-core'));

const clockTicks = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// /proc/PID/stat's fields after the command name (field 3 onwards).
function statFields(pid) {
  return fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
}

// CPU seconds of this process's finished children (cutime and cstime).
function childrenCpu() {
  const fields = statFields('self');
  return (Number(fields[13]) + Number(fields[14])) / clockTicks;
}

// CPU seconds so far of each process running below this one, by pid (utime and stime).
function descendantsCpu() {
  const parent = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name)) continue;
    try {
      const fields = statFields(name);
      parent.set(name, fields[1]);
      cpu.set(name, (Number(fields[11]) + Number(fields[12])) / clockTicks);
    } catch (e) {
      // gone meanwhile
    }
  }
  const below = new Map();
  for (const pid of cpu.keys()) {
    for (let p = parent.get(pid); p && p !== '0'; p = parent.get(p)) {
      if (p === String(process.pid)) {
        below.set(pid, cpu.get(pid));
        break;
      }
    }
  }
  return below;
}

// Chromium's name for the kind of process `pid` is (renderer, gpu-process, ...).
function processKind(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    const type = line.match(/--type=([^\s\0]+)/);
    const sub = line.match(/--utility-sub-type=([^\s\0]+)/);
    return type ? type[1] + (sub ? ` (${sub[1]})` : '') : 'browser';
  } catch (e) {
    return 'gone';
  }
}

// CPU spent from `before` to `after` by the processes running at both times, in all and by kind.
function cpuBetween(before, after) {
  let sum = 0;
  const byKind = {};
  for (const [pid, t] of after) {
    if (!before.has(pid)) continue;
    const spent = t - before.get(pid);
    sum += spent;
    const kind = processKind(pid);
    byKind[kind] = (byKind[kind] || 0) + spent;
  }
  return { sum, byKind };
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The floor: a canvas of 320x200 scaled as the player's, a new picture at each 70 Hz refresh.
function floorPage(dir) {
  const file = path.join(dir, 'floor.html');
  fs.writeFileSync(file, `<!doctype html>
<html><head><meta charset="utf-8"><style>
html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
canvas { position: absolute; left: 50%; top: 50%; transform: translate(-50%, -50%);
  width: min(100vw, calc(100vh * 4 / 3)); height: min(100vh, calc(100vw * 3 / 4));
  image-rendering: pixelated; }
</style></head><body><canvas width="320" height="200"></canvas><script>
const context = document.querySelector('canvas').getContext('2d');
const pictures = [0, 1].map(k => {
  const image = context.createImageData(320, 200);
  for (let i = 0; i < image.data.length; i += 4) {
    image.data[i] = (i / 4 + k * 7) & 0xFF;
    image.data[i + 1] = (i / 1280) & 0xFF;
    image.data[i + 2] = k * 0xFF;
    image.data[i + 3] = 0xFF;
  }
  return image;
});
let shown = -1;
function frame(now) {
  const refresh = Math.floor(now * 70.086 / 1000);
  if (refresh !== shown) {
    shown = refresh;
    context.putImageData(pictures[refresh & 1], 0, 0);
  }
  requestAnimationFrame(frame);
}
window.ready = new Promise(resolve => {
  addEventListener('keydown', () => { requestAnimationFrame(frame); resolve(); }, { once: true });
});
</script></body></html>
`);
  return file;
}

// One Chromium session on `file`, a key pressed to start it, for `play` seconds: the CPU of
// Chromium's processes meanwhile; for the player's page, the time to its first frame.
async function browserRun(file, play, player) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.MODE13_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width, height },
  });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(pathToFileURL(file).href);
    let firstFrameMs = null;
    if (player) {
      await page.evaluate(() => window.mode13.ready);
      firstFrameMs = await page.evaluate(() => window.mode13.firstFrameMs);
    }
    await page.keyboard.press('Space');
    await sleep(500);  // the start's own work is not counted
    const start = descendantsCpu();
    await sleep(play * 1000);
    const cpu = cpuBetween(start, descendantsCpu());
    return { ...cpu, perSecond: cpu.sum / play, firstFrameMs };
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// mode13 run in a window under Xvfb for `play` seconds of show time; its CPU per wall second.
async function nativeWindow(play) {
  const display = `:${90 + (process.pid % 9)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
      { stdio: 'ignore' });
  await sleep(1000);
  try {
    const before = childrenCpu();
    const started = Date.now();
    try {
      execFileSync(path.join(buildDir, 'bin', 'mode13'),
          ['run', path.join(sourceDir, 'examples', 'tour'), '--stop-after-seconds', String(play)],
          { env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    } catch (e) {
      if (e.status !== 3) throw e;  // 3: stopped at the time limit, as asked
    }
    return (childrenCpu() - before) / ((Date.now() - started) / 1000);
  } finally {
    xvfb.kill();
  }
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = values => `${Math.min(...values).toFixed(4)}-${Math.max(...values).toFixed(4)}`;

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-bench-pages-'));
  const floor = floorPage(work);
  const only = option('--only', null);
  if (only) {
    const run = await browserRun(only === 'floor' ? floor : tourPage, seconds, only !== 'floor');
    console.log(`${only}: ${run.perSecond.toFixed(4)} CPU s per wall s`);
    fs.rmSync(work, { recursive: true, force: true });
    return;
  }
  console.log(`page size: ${(fs.statSync(tourPage).size / 1024).toFixed(0)} KiB (${tourPage}); ` +
      `${rounds} rounds of ${seconds} s at ${width}x${height}; CPU s per wall s`);
  const figures = { floor: [], page: [], native: [] };
  const kinds = {};
  const firstFrames = [];
  for (let round = 1; round <= rounds; ++round) {
    const f = await browserRun(floor, seconds, false);
    const p = await browserRun(tourPage, seconds, true);
    const n = await nativeWindow(seconds);
    figures.floor.push(f.perSecond);
    figures.page.push(p.perSecond);
    figures.native.push(n);
    firstFrames.push(p.firstFrameMs);
    for (const [kind, t] of Object.entries(p.byKind)) (kinds[kind] = kinds[kind] || []).push(t / seconds);
    const byKind = run => Object.entries(run.byKind).filter(([, t]) => t >= 0.005)
        .map(([kind, t]) => `${kind} ${(t / seconds).toFixed(4)}`).join(', ');
    console.log(`round ${round}: floor ${f.perSecond.toFixed(4)} (${byKind(f)}), ` +
        `page ${p.perSecond.toFixed(4)} (${byKind(p)}), native window ${n.toFixed(4)}`);
  }
  const ratio = (a, b) => median(a.map((v, i) => v / b[i]));
  console.log(`floor (a 320x200 canvas at 70 Hz): median ${median(figures.floor).toFixed(4)} ` +
      `(${range(figures.floor)})`);
  console.log(`the tour's page: median ${median(figures.page).toFixed(4)} (${range(figures.page)}); ` +
      Object.entries(kinds).filter(([, v]) => median(v) >= 0.0005)
          .map(([kind, v]) => `${kind} ${median(v).toFixed(4)}`).join(', '));
  console.log(`native window under Xvfb: median ${median(figures.native).toFixed(4)} ` +
      `(${range(figures.native)})`);
  console.log(`page / floor: ${ratio(figures.page, figures.floor).toFixed(2)}x; ` +
      `page / native window: ${ratio(figures.page, figures.native).toFixed(1)}x ` +
      `(medians of the rounds' ratios)`);
  console.log(`first frame: ${median(firstFrames).toFixed(0)} ms after opening (median)`);
  fs.rmSync(work, { recursive: true, force: true });
})().catch(error => {
  console.error(error);
  process.exit(1);
});
