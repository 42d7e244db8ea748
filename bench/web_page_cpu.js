#!/usr/bin/env node
'use strict';
// What the tour's page costs in a browser, against the native window.
//
// Prints the page's size, the time from opening it (file://) in headless Chromium to its first
// frame, the CPU that Chromium spends while the page plays the tour for SECONDS (all of its
// processes, from /proc; and the renderer's own task time from the browser's performance
// counters), and the CPU of `mode13 run examples/tour` in a real window under Xvfb for the same
// time.
//
// Usage: bench/web_page_cpu.js [BUILD_DIR] [SECONDS]   (after make test-release, which installs
// the browser driver into BUILD_DIR/tests/host/web)

const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const buildDir = path.resolve(process.argv[2] || 'build/release');
const seconds = Number(process.argv[3] || 20);
const sourceDir = path.resolve(__dirname, '..');
const tourPage = path.join(sourceDir, 'docs', 'tour.html');
const { chromium } = require(path.join(buildDir, 'tests', 'host', 'web', 'node_modules', 'playwright-core'));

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

// Chromium's name for the kind of process `pid` is (renderer, gpu-process, ...). Chromium
// rewrites its command line, so the arguments may stand in one string.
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

// One Chromium session on the tour's page, playing `play` seconds: the time to the first frame,
// and the CPU of Chromium's processes and of its renderer's tasks while the page plays.
async function session(play) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 960 },
  });
  const page = context.pages()[0] || await context.newPage();
  const opened = Date.now();
  await page.goto(pathToFileURL(tourPage).href);
  await page.evaluate(() => window.mode13.ready);
  const firstFrameMs = await page.evaluate(() => window.mode13.firstFrameMs);
  const loadMs = Date.now() - opened;
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find(m => m.name === 'TaskDuration').value;
  await page.keyboard.press('Space');
  const startTask = await task();
  const start = descendantsCpu();
  await sleep(play * 1000);
  const cpu = cpuBetween(start, descendantsCpu());
  const taskSeconds = await task() - startTask;
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
  return { cpu, firstFrameMs, loadMs, taskSeconds };
}

// mode13 run in a window under Xvfb for `play` seconds of show time; its CPU.
async function nativeWindow(play) {
  const display = `:${90 + (process.pid % 9)}`;
  const xvfb = spawn('Xvfb', [display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: 'ignore' });
  await sleep(1000);
  try {
    const before = childrenCpu();
    try {
      execFileSync(path.join(buildDir, 'bin', 'mode13'),
          ['run', path.join(sourceDir, 'examples', 'tour'), '--stop-after-seconds', String(play)],
          { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
    } catch (e) {
      if (e.status !== 3) throw e;  // 3: stopped at the time limit, as asked
    }
    return childrenCpu() - before;
  } finally {
    xvfb.kill();
  }
}

(async () => {
  console.log(`page size: ${(fs.statSync(tourPage).size / 1024).toFixed(0)} KiB (${tourPage})`);
  const played = await session(seconds);
  console.log(`first frame: ${played.firstFrameMs.toFixed(0)} ms after opening ` +
      `(player ready after ${played.loadMs} ms as the driver saw it)`);
  const kinds = Object.entries(played.cpu.byKind).filter(([, t]) => t >= 0.01)
      .map(([kind, t]) => `${kind} ${t.toFixed(2)} s`).join(', ');
  console.log(`Chromium playing the tour ${seconds} s: ${played.cpu.sum.toFixed(2)} s CPU ` +
      `(${(played.cpu.sum / seconds * 100).toFixed(1)}% of one core, all processes: ${kinds}); ` +
      `renderer tasks ` +
      `${played.taskSeconds.toFixed(2)} s (${(played.taskSeconds / seconds * 100).toFixed(1)}%)`);
  const native = await nativeWindow(seconds);
  console.log(`native window under Xvfb, ${seconds} s: ${native.toFixed(2)} s CPU ` +
      `(${(native / seconds * 100).toFixed(1)}% of one core)`);
})().catch(error => {
  console.error(error);
  process.exit(1);
});
