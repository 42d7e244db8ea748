// Check at every change and the preview: the show is checked a moment after the last change, and
// played whenever it checks without an error; the preview's controls and its state in the page.

import { Preview } from './preview.js';

const $ = id => document.getElementById(id);

const kTimings = 4096;  // keystroke-to-diagnostics times kept for the measurements
// Check runs this long after the last change, so that a burst of typing is checked once.
const kCheckDelayMs = 40;

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

function minutes(seconds) {
  const s = Math.floor(seconds);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

export class Live {
  // `handle()`: the module's handle of the show being edited; `page` is what a check touches:
  // `diagnostics(check)` shows what it says, `checked()` follows every check, `say(text, kind)`.
  constructor(handle, page) {
    this.handle = handle;
    this.page = page;
    this.preview = null;
    this.playing = null;  // the content image the preview plays
    this.lastCheck = null;
    this.keyAt = null;  // when the last key went down in an editor, for the measurements
    this.timings = [];
    this.restartMs = [];
  }

  // Opens the preview on the web player inside the page text `playerPage`.
  async open(playerPage) {
    this.preview = new Preview($('screen'), () => this.previewChanged());
    await this.preview.open(playerPage);
  }

  firstFrame() {
    return new Promise(resolve => {
      const wait = () => (this.preview.firstFrameMs !== null ? resolve() : requestAnimationFrame(wait));
      wait();
    });
  }

  // The preview's controls.
  wire() {
    $('restart').addEventListener('click', () => this.restartPreview());
    $('key').addEventListener('click', () => this.preview.pressKey());
    $('sound').addEventListener('click', () => {
      const on = $('sound').getAttribute('aria-pressed') !== 'true';
      $('sound').setAttribute('aria-pressed', String(on));
      $('sound').textContent = on ? 'Sound on' : 'Sound off';
      this.preview.setMuted(!on);
    });
    $('time').addEventListener('input', () => { $('time-text').textContent = minutes(Number($('time').value)); });
    $('time').addEventListener('change', () => this.preview.seek(Number($('time').value)));
    $('screen').addEventListener('keydown', e => this.preview.keyEvent(e));
    const gesture = () => this.preview.openSound();
    addEventListener('pointerdown', gesture, true);
    addEventListener('keydown', gesture, true);
  }

  // Another show is edited: nothing of this one plays on.
  forget() {
    this.playing = null;
    this.lastCheck = null;
  }

  keyDown(timeStamp) {
    this.keyAt = timeStamp;
  }

  queueCheck() {
    clearTimeout(this.checkTimer);
    this.checkTimer = setTimeout(() => this.runCheck(), kCheckDelayMs);
  }

  // Checks the show; when it has no error, the preview plays it from its start if it is another
  // show than the one playing, or the check before had errors (as --watch plays it again).
  runCheck() {
    clearTimeout(this.checkTimer);
    const handle = this.handle();
    const check = handle.check();
    const hadErrors = this.lastCheck !== null && !this.lastCheck.ok;
    this.lastCheck = check;
    this.page.diagnostics(check);
    if (check.ok) {
      const built = handle.build('show');
      if (built.ok) {
        const image = built.fileBytes[built.file];
        if (hadErrors || !sameBytes(image, this.playing)) this.play(image);
      }
    }
    this.showPreviewState();
    const keyAt = this.keyAt;
    this.keyAt = null;
    if (keyAt !== null) {
      requestAnimationFrame(() => {
        this.timings.push(performance.now() - keyAt);
        if (this.timings.length > kTimings) this.timings.shift();
      });
    }
    this.page.checked();
  }

  play(image) {
    const started = performance.now();
    const error = this.preview.play(image);
    if (error) {
      this.page.say(`The preview cannot play this show: ${error}.`, 'error');
      return;
    }
    this.playing = image;
    this.restartMs.push(performance.now() - started);
    $('time').value = 0;
  }

  restartPreview() {
    if (this.playing) this.play(this.playing);
  }

  showPreviewState() {
    const state = $('preview-state');
    if (this.lastCheck && !this.lastCheck.ok) {
      state.textContent = this.playing ? 'errors: the last good show plays on' : 'errors: nothing to play yet';
      state.className = 'error';
    } else {
      state.textContent = this.preview.seeking ? 'seeking…' : 'playing';
      state.className = '';
    }
  }

  previewChanged() {
    const time = this.preview.time;
    if (document.activeElement !== $('time') && !this.preview.seeking) {
      $('time').value = Math.min(Math.floor(time), Number($('time').max));
      $('time-text').textContent = minutes(time);
    }
    if (this.preview.seeking !== this.wasSeeking) {
      this.wasSeeking = this.preview.seeking;
      this.showPreviewState();
    }
  }
}
