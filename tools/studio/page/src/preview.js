// The preview: the exact web player, the very module inside the intro.html that the page carries
// (and that its web pages are built from), stepped in the page's animation frames as the player's
// own page steps it, its sound through the player page's own page_sound.js. A new content image
// plays from its start (mode13_restart); a seek plays it headless to a time and on from there.

import mode13PageSound from '../../../../host/web/page_sound.js';

const kShift = 1, kCtrl = 2, kAlt = 4, kCapsLock = 8, kNumLock = 16;
const kKeyCodeBytes = 32;

// The player's glue script (with its WebAssembly inside) from the player page's text.
function playerFactory(pageText) {
  const start = pageText.indexOf('var mode13Player');
  const end = pageText.indexOf('</script>', start);
  if (start < 0 || end < 0) throw new Error('the web player inside this page is damaged');
  // eslint-disable-next-line no-new-func
  return new Function(`${pageText.slice(start, end)}\nreturn mode13Player;`)();
}

export class Preview {
  constructor(canvas, onChange) {
    this.canvas = canvas;
    this.context2d = canvas.getContext('2d');
    this.onChange = onChange;  // called when what the preview says of itself changes
    this.sound = mode13PageSound(null);
    this.muted = false;
    this.player = null;
    this.running = false;
    this.image = null;  // ImageData over the player's memory
    this.imageAt = 0;
    this.shownFrame = 0;
    this.restarts = 0;
    this.seekAsked = false;
    this.landing = null;  // the first refresh shown after the last seek: { frame, rgba }
    this.firstFrameMs = null;
    this.frameMs = null;  // when the last frame was drawn
    this.keyCode = 0;
  }

  async open(pageText) {
    const factory = playerFactory(pageText);
    const page = {
      draw: (heap, at, width, height, frame) => this.draw(heap, at, width, height, frame),
      sound: samples => { if (!this.muted) this.sound.take(samples); },
      soundQueued: () => (this.muted ? -1 : this.sound.queued()),
    };
    this.player = await factory({ page, print: () => {}, printErr: () => {} });
    this.keyCode = this.player._mode13_key_code_buffer();
  }

  draw(heap, at, width, height, frame) {
    if (!this.image || this.image.data.buffer !== heap.buffer || this.imageAt !== at ||
        this.image.width !== width || this.image.height !== height) {
      if (this.canvas.width !== width || this.canvas.height !== height) {
        this.canvas.width = width;
        this.canvas.height = height;
      }
      this.image = new ImageData(new Uint8ClampedArray(heap.buffer, at, width * height * 4),
        width, height);
      this.imageAt = at;
    }
    this.context2d.putImageData(this.image, 0, 0);
    this.shownFrame = frame;
    this.frameMs = performance.now();
    if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
    if (this.seekAsked && !this.player._mode13_seeking()) {
      this.seekAsked = false;
      this.landing = { frame, ms: this.frameMs, width, height, rgba: new Uint8Array(heap.buffer, at, width * height * 4).slice() };
    }
  }

  // Plays the content image `image` from its start; returns null, or why it cannot play.
  play(image) {
    const p = this.player;
    p.HEAPU8.set(image, p._mode13_image_buffer(image.length));
    const error = p._mode13_restart();
    if (error) return p.UTF8ToString(error);
    ++this.restarts;
    this.restartedMs = performance.now();
    this.run();
    return null;
  }

  seek(seconds) {
    this.seekAsked = true;
    this.landing = null;
    this.player._mode13_seek(seconds);
    this.run();
  }

  get seeking() { return this.player !== null && this.player._mode13_seeking() === 1; }
  get time() { return this.player ? this.player._mode13_show_time() : 0; }
  get state() { return this.player ? this.player._mode13_state() : 0; }

  // Hands the key `code` (KeyboardEvent.code) to the show; true when it is a BIOS key.
  keyDown(code, modifiers = 0) {
    const p = this.player;
    if (!p) return false;
    const bytes = Math.min(code.length, kKeyCodeBytes - 1);
    for (let i = 0; i < bytes; ++i) p.HEAPU8[this.keyCode + i] = code.charCodeAt(i) & 0x7F;
    p.HEAPU8[this.keyCode + bytes] = 0;
    return p._mode13_key_down(modifiers) !== 0;
  }

  // "The key": a Space, as the player's documentation calls any key that ends the show.
  pressKey() {
    this.keyDown('Space');
    this.run();
  }

  keyEvent(e) {
    const modifiers = (e.shiftKey ? kShift : 0) | (e.ctrlKey ? kCtrl : 0) | (e.altKey ? kAlt : 0) |
      (e.getModifierState('CapsLock') ? kCapsLock : 0) |
      (e.getModifierState('NumLock') ? kNumLock : 0);
    if (this.keyDown(e.code, modifiers)) e.preventDefault();
  }

  // The browser lets a page play sound only after a gesture of the viewer's: the first one.
  openSound() {
    if (!this.sound.context) this.sound.open();
    else this.sound.resume();
  }

  setMuted(muted) { this.muted = muted; }

  run() {
    if (this.running) return;
    this.running = true;
    const frame = () => {
      let state = -1;
      try {
        this.player._mode13_frame();
        state = this.player._mode13_state();
      } catch (e) {
        state = -1;
      }
      this.onChange();
      if (state > 0) {
        requestAnimationFrame(frame);
        return;
      }
      this.running = false;
    };
    requestAnimationFrame(frame);
  }

  error() { return this.player ? this.player.UTF8ToString(this.player._mode13_error()) : ''; }
}
