'use strict';
// The web player's sound on the page's side: the speaker's samples scheduled on the browser's
// audio graph. The player's page (page.html, where the build writes this file in) and the studio's
// preview both use it:
//
//   const sound = mode13PageSound(onPlaying);  // onPlaying: called when the graph starts playing
//   sound.open();                              // in the viewer's gesture
//   Module.page = { sound: s => sound.take(s), soundQueued: () => sound.queued(), ... };

function mode13PageSound(onPlaying) {
  // The speaker's samples, 48 kHz mono, go to the audio graph as the player's lead keeper queues
  // them (page_audio.hpp): each piece starts where the one before ends, on the graph's own clock,
  // so that no two ever play at once. Positions count 48 kHz samples of the graph's clock.
  const kSampleRate = 48000;
  // After the viewer's gesture the show waits this long for the browser to start its sound (some
  // take a while to open their device: Firefox ESR up to 2 s on a sound server); then it plays
  // without.
  const kSoundWaitMs = 5000;
  // How far ahead of its clock the graph may be rendering already, where the browser does not
  // say (its base latency): what is scheduled there is taken as played.
  const kRenderAheadSamples = 1024;
  const kKeptBuffers = 4096;  // the last pieces scheduled, for the test hook
  // Pieces are played from a few buffers, each used again once what it held has played: an
  // animation frame's piece is 14 to 30 ms; a longer one (after a stall) gets a buffer of its own.
  const kPooledSamples = 2048;
  const kPooledBuffers = 16;

  return {
    context: null,
    next: 0,  // where the next piece starts
    renderAhead: kRenderAheadSamples,
    scheduled: 0,  // samples scheduled to play
    keptLimit: kKeptBuffers,
    kept: new Float64Array(3 * kKeptBuffers),  // [start, length, graph clock then]...
    keptCount: 0,
    analyser: null,
    analysed: null,
    pool: [],  // [buffer, where what it holds ends, how many samples it holds]...
    poolNext: 0,

    // Called in the viewer's gesture, which browsers ask for before a page may play sound.
    open() {
      const AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextClass) return;
      try {
        this.context = new AudioContextClass({ sampleRate: kSampleRate });
      } catch (e) {
        try { this.context = new AudioContextClass(); } catch (e2) { this.context = null; }
      }
      if (!this.context) return;
      if (this.context.baseLatency > 0)
        this.renderAhead = Math.ceil(this.context.baseLatency * kSampleRate);
      this.context.addEventListener('statechange', () => {
        if (this.playing() && onPlaying) onPlaying();
      });
      this.resume();
    },

    resume() {
      if (this.context && this.context.state === 'suspended') this.context.resume().catch(() => {});
    },

    playing() { return this.context !== null && this.context.state === 'running'; },

    // Resolves to true once the graph plays, to false after kSoundWaitMs or at once when the
    // page has none (or the gesture was none that lets a page play sound: a later one may).
    started() {
      if (this.playing()) return Promise.resolve(true);
      const activation = navigator.userActivation;
      if (!this.context || (activation && !activation.isActive)) return Promise.resolve(false);
      return new Promise(resolve => {
        const timer = setTimeout(() => resolve(false), kSoundWaitMs);
        this.context.addEventListener('statechange', () => {
          if (!this.playing()) return;
          clearTimeout(timer);
          resolve(true);
        });
      });
    },

    clock() { return Math.round(this.context.currentTime * kSampleRate); },

    // The samples scheduled that the graph has yet to play, or -1 while it does not play.
    queued() {
      if (!this.playing()) return -1;
      return Math.max(0, this.next - this.clock() - this.renderAhead);
    },

    // A buffer for a piece of `length` samples, and what of it must be silenced after them.
    buffer(length, now) {
      if (length <= kPooledSamples) {
        if (this.pool.length < kPooledBuffers) {
          this.pool.push([this.context.createBuffer(1, kPooledSamples, kSampleRate), 0, 0]);
        }
        const entry = this.pool[this.poolNext];
        if (entry[1] <= now) {
          this.poolNext = (this.poolNext + 1) % kPooledBuffers;
          const held = entry[2];
          entry[1] = this.next + length;
          entry[2] = length;
          return [entry[0], Math.max(held, length)];
        }
      }
      return [this.context.createBuffer(1, length, kSampleRate), length];
    },

    take(samples) {
      if (!this.playing()) return;
      const context = this.context;
      const now = this.clock();
      // A graph that ran dry starts again where it may; the keeper has put the lead's silence
      // first.
      this.next = Math.max(this.next, now + this.renderAhead);
      const [buffer, held] = this.buffer(samples.length, now);
      const data = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
      data.fill(0, samples.length, held);  // what an earlier piece left plays as silence
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      if (this.analyser) source.connect(this.analyser);
      source.start(this.next / kSampleRate, 0, samples.length / kSampleRate);
      const at = 3 * (this.keptCount++ % kKeptBuffers);
      this.kept[at] = this.next;
      this.kept[at + 1] = samples.length;
      this.kept[at + 2] = now;
      this.next += samples.length;
      this.scheduled += samples.length;
    },

    // The largest magnitude the graph has played in the last 0.68 s (0 at the first call, which
    // starts listening).
    peak() {
      if (!this.context) return null;
      if (!this.analyser) {
        this.analyser = this.context.createAnalyser();
        this.analyser.fftSize = 32768;
        this.analysed = new Float32Array(this.analyser.fftSize);
        const silent = this.context.createGain();  // the analyser is pulled, and heard nowhere
        silent.gain.value = 0;
        this.analyser.connect(silent).connect(this.context.destination);
        return 0;
      }
      this.analyser.getFloatTimeDomainData(this.analysed);
      let peak = 0;
      for (const v of this.analysed) peak = Math.max(peak, Math.abs(v));
      return peak;
    },
  };
}

if (typeof module === 'object' && module.exports) module.exports = mode13PageSound;
