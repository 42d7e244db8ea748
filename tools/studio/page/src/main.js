// The studio's page: one show folder edited in the page, checked by the module at every change,
// played in the preview whenever it checks without an error, kept in the browser's storage,
// opened from and downloaded to the disk.

import { Studio } from './page.js';

const studio = new Studio();
const ready = studio.start();
ready.catch(e => studio.say(`The studio cannot start in this browser: ${e.message || e}.`, 'error'));

// The page's hooks, for its tests and measurements.
window.studio = {
  ready,
  get readyMs() { return studio.readyMs; },
  get name() { return studio.show && studio.show.name; },
  files() { return studio.show ? new Map(studio.show.files) : null; },
  get line() { return document.getElementById('line').textContent; },
  get check() { return studio.live.lastCheck; },
  get timings() { return studio.live.timings.slice(); },
  get restartMs() { return studio.live.restartMs.slice(); },
  get preview() {
    const p = studio.live.preview;
    return p ? { frame: p.shownFrame, restarts: p.restarts, time: p.time, seeking: p.seeking,
      state: p.state, landing: p.landing, firstFrameMs: p.firstFrameMs, frameMs: p.frameMs,
      restartedMs: p.restartedMs } : null;
  },
  // The WebAssembly memories: the studio's module's and the preview's player's, in bytes.
  get memory() {
    return { module: studio.module.module.HEAPU8.length, player: studio.live.preview.player.HEAPU8.length };
  },
  seek: seconds => studio.live.preview.seek(seconds),
  // Puts the cursor at the end of line `line` of the editor `editor` (script, toml, mml).
  placeCursor: (editor, line) => {
    studio.showTab({ script: 'Script', toml: 'show.toml', mml: 'Tune' }[editor]);
    studio[`${editor}Editor`].goTo(line, Infinity);
  },
  // The text in the editor `editor` (script, toml, mml).
  editorText: editor => studio[`${editor}Editor`].text,
  // Resolves when every change so far is in the browser's storage.
  kept: () => (studio.keeping ? studio.keeping.last : Promise.resolve(true)),
  said: editor => studio[`${editor}Editor`].shownDiagnostics(),
  showTab: name => studio.showTab(name),
};
