'use strict';
// The page's sound as a viewer hears it: it starts with the show from the show's first sample,
// once the browser's audio graph plays (Firefox ESR opens its device a while after the gesture);
// it keeps a short lead ahead of the graph; and after the page's main thread has stalled, the
// pieces scheduled never play two at once, nothing clips and the lead comes back. Without a sound
// device the page says so in one line and plays the show without sound.
//
// The show: a starter show that sounds from its first refresh to its end (the tour is silent for
// its first 5 s). Firefox plays to a PulseAudio null sink of the test's own (firefox.js).

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const s = require('./support.js');

const kSampleRate = 48000;
const kStallsMs = [30, 60, 120, 240];
const kFirstLead = 512 + 341 + 72;  // the keeper's silence before the show's first sample
const kNoSound = 'no sound device; the show plays without sound';
const withFirefox = Boolean(process.env.MODE13_FIREFOX);

// A page whose show sounds from its start: the starter show without the opening effect.
function soundShow(work) {
  const show = path.join(work, 'sounding');
  s.mode13('new', show);
  const toml = path.join(show, 'show.toml');
  fs.writeFileSync(toml, fs.readFileSync(toml, 'utf8')
      .replace(/^opening = .*$/m, 'opening = "keep_text_screen"')
      .replace(/^entry = .*$/m, 'entry = "copy_whole_blanked"'));
  const page = path.join(work, 'sounding.html');
  s.mode13('build', show, '-o', page);
  const wav = path.join(work, 'sounding.wav');
  try {
    s.mode13('run', show, '--headless', '--stop-after-seconds', '20', '--wav', wav);
  } catch (e) {
    if (e.status !== 3) throw e;  // stopped at the time limit, as asked
  }
  const samples = s.wavSamples(fs.readFileSync(wav));
  let loudest = 0;
  for (const v of samples) loudest = Math.max(loudest, Math.abs(v) / 32768);
  return { page, samples, loudest };
}

const ms = samples => samples / kSampleRate * 1000;

// The pieces scheduled: none starts before the one before it ends, none where the graph may
// already be rendering. Returns the lead after each, in samples: how far ahead of the graph's
// clock the sound scheduled reaches.
function checkPieces(pieces, what) {
  for (let i = 1; i < pieces.length; ++i) {
    const [start, , clock] = pieces[i];
    const [before, length] = pieces[i - 1];
    assert.ok(start >= before + length, `${what}: piece ${i} at ${start} overlaps the one ` +
        `before, ${before} + ${length}`);
    assert.ok(start >= clock, `${what}: piece ${i} at ${start} starts before the clock ${clock}`);
  }
  return pieces.map(([start, length, clock]) => start + length - clock);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Starts the show with a key and waits until it plays; returns the graph's state then.
async function startShow(page) {
  await page.evaluate(() => window.mode13.ready);
  await page.press('Space');
  await page.waitFor(() => window.mode13.playing, undefined, 10000);
  return page.evaluate(() => window.mode13.sound);
}

// The sound in the page as soon as the show has made `samples`, read in the page itself.
function soundAt(page, samples) {
  return page.evaluate(least => new Promise(resolve => {
    const look = () => {
      const sound = window.mode13.sound;
      if (sound.made >= least) resolve(sound);
      else requestAnimationFrame(look);
    };
    look();
  }), samples);
}

// The first seconds of sound: the graph plays from the show's first sample on, after the lead's
// silence (again, should the page have been held up at its start), and the samples are the
// native player's. Returns the leads of the first 2 s.
async function checkStart(page, show, what) {
  // Before the keeper has seen a whole window of refreshes (0.46 s), when it may trim its lead.
  const first = await soundAt(page, kSampleRate / 4);
  assert.equal(first.state, 'running', what);
  assert.equal(first.dropped, 0, `${what}: samples dropped at the start`);
  const silence = first.scheduled - first.made;
  assert.ok(silence > 0 && silence % kFirstLead === 0,
      `${what}: made ${first.made}, scheduled ${first.scheduled}`);
  const sound = await soundAt(page, 2 * kSampleRate);
  const kept = Buffer.from(await page.evaluate(() => window.mode13.soundSamples()), 'base64');
  const samples = new Int16Array(kept.buffer, kept.byteOffset, kept.byteLength / 2);
  const n = 2 * kSampleRate;
  assert.deepEqual(Array.from(samples.subarray(0, n)), Array.from(show.samples.subarray(0, n)),
      `${what}: the samples are not the native player's`);
  return checkPieces(sound.pieces, what);
}

function describeLeads(leads) {
  return `median ${ms(median(leads)).toFixed(1)} ms, least ${ms(Math.min(...leads)).toFixed(1)} ` +
      `ms, most ${ms(Math.max(...leads)).toFixed(1)} ms`;
}

test('Chromium: the sound starts with the show and keeps its lead through stalls', async t => {
  const work = s.tempDir();
  const show = soundShow(work);
  const browser = await s.launchBrowser();
  try {
    const page = await browser.openPage(show.page);
    await startShow(page);
    await page.evaluate(() => window.mode13.soundPeak());  // listens from here
    const leads = await checkStart(page, show, 'start');
    t.diagnostic(`lead at start: ${describeLeads(leads)}`);
    const steady = Math.max(...leads);

    let heard = 0;
    for (const stall of kStallsMs) {
      const before = await page.evaluate(() => window.mode13.sound.pieces.length);
      // The main thread is busy: no animation frame, no sound handed over.
      const stallEnd = await page.evaluate(stallMs => {
        const end = performance.now() + stallMs;
        while (performance.now() < end) { /* busy */ }
        return window.mode13.sound.clock;
      }, stall);
      let peak = 0;
      for (let i = 0; i < 10; ++i) {
        await new Promise(resolve => setTimeout(resolve, 150));
        peak = Math.max(peak, await page.evaluate(() => window.mode13.soundPeak()));
      }
      heard = Math.max(heard, peak);
      assert.ok(peak <= show.loudest + 1e-4,
          `a stall of ${stall} ms: the graph played ${peak}, the show's loudest is ${show.loudest}`);
      const sound = await page.evaluate(() => window.mode13.sound);
      const what = `a stall of ${stall} ms`;
      const pieces = sound.pieces.slice(before - 1);  // the page keeps 4096: 60 s
      const after = checkPieces(pieces, what);
      // Within a second of the stall the lead is back where it was before.
      const late = after.filter((lead, i) => pieces[i][2] >= stallEnd + kSampleRate);
      assert.ok(late.length > 10, `${what}: ${late.length} pieces a second after it`);
      assert.ok(Math.max(...late) <= steady + kSampleRate / 100,
          `${what}: lead ${describeLeads(late)} a second after it, ${ms(steady).toFixed(1)} ms before`);
      t.diagnostic(`${what}: lead ${describeLeads(after)}; after a second ${describeLeads(late)}`);
    }
    assert.ok(heard > show.loudest / 2, `the graph played at most ${heard}`);
    await page.close();
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
  }
});

test('Firefox: the sound starts when its audio graph runs, from the first sample', {
  skip: !withFirefox && 'Firefox ESR or PulseAudio is not installed',
}, async t => {
  const firefox = require('./firefox.js');
  const work = s.tempDir();
  const show = soundShow(work);
  const server = await firefox.soundServer();
  const browser = await firefox.launch({ prefs: server.prefs, env: server.env });
  try {
    const page = await browser.openPage(show.page);
    const pressed = Date.now();
    await startShow(page);
    t.diagnostic(`the show started ${Date.now() - pressed} ms after the key, when the graph ran`);
    const leads = await checkStart(page, show, 'Firefox');
    t.diagnostic(`lead at start: ${describeLeads(leads)}`);
    await page.close();
    assert.deepEqual(browser.errors, []);
  } finally {
    await browser.close();
    await server.stop();
  }
});

// Without sound the show plays at once (or after the page has waited for the browser's sound),
// and the line says so, as the window says it.
const kWithoutSound = [
  { name: 'Chromium without Web Audio', launch: () => s.launchBrowser(),
    beforeScript: () => { delete window.AudioContext; delete window.webkitAudioContext; } },
  { name: 'Firefox without a sound device', skip: !withFirefox && 'Firefox ESR is not installed',
    launch: work => require('./firefox.js').launch({ env: { PULSE_SERVER: `unix:${work}/none` } }) },
];

for (const c of kWithoutSound) {
  test(`${c.name}: one line says the show plays without sound`, { skip: c.skip }, async () => {
    const work = s.tempDir();
    const show = soundShow(work);
    const browser = await c.launch(work);
    try {
      const page = await browser.openPage(show.page, { beforeScript: c.beforeScript });
      const sound = await startShow(page);
      assert.notEqual(sound.state, 'running');
      const line = await s.lineSeen(page);
      assert.deepEqual([line.shown, line.text], [true, kNoSound]);
      await page.waitFor(() => window.mode13.shownFrame > 30);
      await page.close();
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
    }
  });
}
