'use strict';
// Firefox ESR for the browser tests: Debian's firefox-esr driven by puppeteer-core over WebDriver
// BiDi (no browser download: the driver starts the installed program with a fresh profile of its
// own), and a sound server for it to play to. Any page's tests can use it:
//
//   const firefox = require('./firefox.js');
//   const browser = await firefox.launch({ prefs, env });   // headless, a new empty profile
//   const page = await browser.openPage('/path/to/page.html', {
//     viewport: { width: 1000, height: 700 },
//     beforeScript: () => { delete window.WebAssembly; },   // before its scripts (or a list)
//   });
//   await page.evaluate(arg => document.title, arg);  // in the page, as puppeteer's evaluate
//   await page.press('Space');                        // a key, by its KeyboardEvent.key or 'Space'
//   await page.setFiles('#input', ['/path/a.zip']);   // files (not folders) for a file input
//   await page.waitFor(() => window.ready === true, undefined, 5000);
//   page.raw                                          // puppeteer's Page, for anything else
//   browser.errors    // every console error and uncaught exception of its pages, as text
//   browser.messages  // every console message of its pages: 'type: text'
//   await browser.close();                            // the profile is removed
//
//   const server = await firefox.soundServer();  // PulseAudio with a null sink, of its own
//   firefox.launch({ prefs: server.prefs, env: server.env }) ... await server.stop();
//
// Without a sound server (or device) Firefox's audio contexts never start.

const puppeteer = require('puppeteer-core');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const firefoxPath = process.env.MODE13_FIREFOX || '/usr/bin/firefox-esr';

// Preferences of every launch: nothing fetched from the network, no first-run pages.
const kPrefs = {
  'app.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
};

// Starts Firefox headless with a new profile; `prefs` are added to its preferences (e.g.
// { 'javascript.enabled': false }), `env` to its environment.
async function launch({ prefs = {}, env = {} } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: firefoxPath,
    headless: true,
    userDataDir: profile,
    extraPrefsFirefox: { ...kPrefs, ...prefs },
    env: { ...process.env, ...env },
  });
  const errors = [];
  const messages = [];
  return {
    name: 'firefox',
    raw: browser,
    errors,
    messages,
    async openPage(file, { viewport = { width: 1000, height: 700 }, beforeScript = null } = {}) {
      const page = await browser.newPage();
      page.on('console', message => {
        messages.push(`${message.type()}: ${message.text()}`);
        if (message.type() === 'error') errors.push(`console: ${message.text()}`);
      });
      page.on('pageerror', error => errors.push(`uncaught: ${error.message || error}`));
      await page.setViewport(viewport);
      for (const script of [].concat(beforeScript || [])) await page.evaluateOnNewDocument(script);
      await page.goto(/^[a-z]+:/.test(file) ? file : pathToFileURL(file).href);
      return wrap(page);
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page surface the tests share with Chromium's (support.js).
function wrap(page) {
  return {
    raw: page,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    press: key => page.keyboard.press(key === 'Space' ? ' ' : key),
    setViewport: viewport => page.setViewport(viewport),
    // Files (paths) for the file input `selector`; WebDriver BiDi gives files only, no folder.
    setFiles: async (selector, files) => {
      const input = await page.$(selector);
      await input.uploadFile(...[].concat(files));
      await input.dispose();
    },
    waitFor: (fn, arg, timeout = 10000) => page.waitForFunction(fn, { timeout }, arg),
    close: () => page.close(),
  };
}

// A PulseAudio server of its own with a null sink (a sound device that plays in real time to
// nowhere), in a fresh runtime folder. `env` and `prefs` make a Firefox play to it (with its sound
// sandbox on, Firefox ESR's audio contexts never started on the test machines).
async function soundServer() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-pulse-'));
  fs.chmodSync(work, 0o700);
  const env = { ...process.env, XDG_RUNTIME_DIR: work, HOME: work };
  const server = spawn('pulseaudio', ['--daemonize=no', '-n', '--exit-idle-time=-1',
    '--disallow-exit', '--log-target=stderr', '--load=module-native-protocol-unix',
    '--load=module-null-sink sink_name=mode13_null', '--load=module-always-sink'],
  { env, stdio: 'ignore' });
  const socket = path.join(work, 'pulse', 'native');
  const stop = async () => {
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  };
  for (let tries = 0; tries < 200 && !fs.existsSync(socket); ++tries)
    await new Promise(resolve => setTimeout(resolve, 25));
  if (!fs.existsSync(socket)) {
    await stop();
    throw new Error('the PulseAudio server did not start (scripts/install-deps installs it)');
  }
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    prefs: { 'media.cubeb.sandbox': false },
    stop,
  };
}

module.exports = { firefoxPath, launch, soundServer };
