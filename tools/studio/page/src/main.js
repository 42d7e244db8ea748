// The studio's page: one show folder edited in the page, checked by the module at every change,
// played in the preview whenever it checks without an error, kept in the browser's storage,
// opened from and downloaded to the disk.

import { OUTPUTS, openModule } from './module.js';
import { hasPayload, payload } from './payloads.js';
import { Preview } from './preview.js';
import { TextEditor } from './editors.js';
import { SettingsForm } from './settings_form.js';
import { ShowStore } from './storage.js';
import * as opening from './opening.js';
import { drawFonts, drawMidi, drawPicture } from './panels.js';
import { scanToml, setTomlValue, tomlString, valueText } from './toml_lines.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const $ = id => document.getElementById(id);

const kFontSlots = ['3', '4', '5', '6', '7'];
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

// A name DOS opens (8.3) for the DOS program of the show `name`.
function dosName(name) {
  const base = name.toUpperCase().replace(/[^A-Z0-9_-]/g, '').slice(0, 8) || 'INTRO';
  return `${base}.EXE`;
}

class Studio {
  constructor() {
    this.show = null;  // { name, files: Map path -> Uint8Array, handle }
    this.playing = null;  // the content image the preview plays
    this.lastCheck = null;
    this.checkQueued = false;
    this.keyAt = null;  // when the last key went down in an editor, for the measurements
    this.timings = [];
    this.restartMs = [];
    this.tab = 'Script';
    this.storeError = null;
    this.keeping = Promise.resolve(true);  // the storage's writes, in order
    // The shows whose copy in the storage lacks a change the browser refused: name -> files,
    // held here while the tab lives, so that switching away and back loses nothing.
    this.unkept = new Map();
  }

  async start() {
    const started = performance.now();
    if (typeof WebAssembly !== 'object')
      throw new Error('this browser runs no WebAssembly (or has it switched off), which the ' +
        'studio needs');
    if (typeof DecompressionStream !== 'function')
      throw new Error('this browser cannot unpack what the page carries (it has no ' +
        'DecompressionStream): a current Chromium or Firefox can');
    const [module, store] = await Promise.all([
      openModule(),
      ShowStore.open().catch(e => { this.storeError = e; return null; }),
    ]);
    this.module = module;
    this.store = store;
    this.settings = module.settings().settings;
    this.preview = new Preview($('screen'), () => this.previewChanged());
    await this.preview.open(decoder.decode(await payload('player-web')));
    this.buildPage();
    let files = null;
    let name = null;
    if (store) {
      name = await store.current();
      if (name) files = await store.files(name);
      if (!files || !files.has('show.toml')) name = null;
    }
    if (name) await this.loadShow(name, files, { keep: false });
    else await this.newShow();
    if (this.storeError)
      this.say('This browser keeps nothing for this page (its storage is off): download your show ' +
        'as a .zip to keep it.', 'error');
    await this.firstFrame();
    this.readyMs = performance.now() - started;
  }

  firstFrame() {
    return new Promise(resolve => {
      const wait = () => (this.preview.firstFrameMs !== null ? resolve() : requestAnimationFrame(wait));
      wait();
    });
  }

  // Says `text` in the page's line; while the storage lacks a change of the show, that is said
  // too.
  say(text, kind = '') {
    if (kind !== 'error' && this.show && this.unkept.has(this.show.name)) {
      text = `${text} ${this.unkeptText()}`;
      kind = 'error';
    }
    $('line').textContent = text;
    $('line').className = kind;
  }

  // --- The page's parts ---

  buildPage() {
    this.scriptEditor = new TextEditor($('script-editor'), 'script',
      text => this.editText(this.scriptPath(), text));
    this.tomlEditor = new TextEditor($('toml-editor'), 'toml', text => this.editText('show.toml', text));
    this.settingsForm = new SettingsForm($('settings-form'), this.settings,
      ['', 'effects', 'tune', 'cycling', 'fonts', 'scroller', 'band', 'patch'],
      text => this.editToml(text));
    this.pictureForm = new SettingsForm($('picture-form'), this.settings,
      ['picture', 'picture.colour', 'picture.cycle'], text => this.editToml(text),
      'picture-setting');
    this.tuneBox = document.createElement('div');
    this.tuneBox.className = 'form';
    this.tuneForm = new SettingsForm(this.tuneBox, this.settings, ['tune'],
      text => this.editToml(text), 'tune-setting');
    this.mmlBox = document.createElement('div');
    this.mmlBox.className = 'editor';
    this.mmlBox.style.height = '60vh';
    this.mmlEditor = new TextEditor(this.mmlBox, 'mml', text => this.editText(this.tunePath(), text));
    for (const editor of [this.scriptEditor, this.tomlEditor, this.mmlEditor]) {
      editor.view.dom.addEventListener('keydown', e => { this.keyAt = e.timeStamp; }, true);
    }

    // The tabs.
    for (const panel of document.querySelectorAll('.panel')) {
      const button = document.createElement('button');
      button.setAttribute('role', 'tab');
      button.dataset.tab = panel.dataset.tab;
      button.textContent = panel.dataset.tab;
      const count = document.createElement('span');
      count.className = 'count';
      button.append(count);
      button.addEventListener('click', () => this.showTab(panel.dataset.tab));
      $('tabs').append(button);
    }
    this.showTab('Script');

    // Shows.
    $('show-list').addEventListener('change',
      () => this.guard(() => this.switchShow($('show-list').value)));
    $('show-new').addEventListener('click', () => this.guard(() => this.newShow()));
    $('show-rename').addEventListener('click', () => this.guard(() => this.renameShow()));
    $('show-delete').addEventListener('click', () => this.guard(() => this.deleteShow()));

    // Opening.
    $('open-folder').addEventListener('click', () => $('folder-input').click());
    $('open-file').addEventListener('click', () => $('file-input').click());
    $('folder-input').addEventListener('change', () => this.guard(async () => {
      const input = $('folder-input');
      if (input.files.length === 0) return;
      const { name, entries } = opening.pickedFolder(input.files);
      input.value = '';
      await this.openFolder(name, await opening.readFolder(name, entries));
    }));
    $('file-input').addEventListener('change', () => this.guard(async () => {
      const file = $('file-input').files[0];
      $('file-input').value = '';
      if (file) await this.openFile(file);
    }));
    this.dropZone(document.body, data => this.openDropped(data), true);
    this.dropZone($('picture-drop'), data => this.dropPicture(data));
    this.dropZone($('tune-drop'), data => this.dropTune(data));
    this.dropZone($('font-drop'), data => this.dropFont(data));

    // Downloads.
    const zip = document.createElement('button');
    zip.textContent = '.zip';
    zip.title = 'The show folder as a .zip archive';
    zip.dataset.output = 'zip';
    zip.addEventListener('click', () => this.guard(() => this.downloadZip()));
    $('downloads').append(zip);
    for (const output of OUTPUTS) {
      if (output.player && !hasPayload(output.player)) continue;
      const button = document.createElement('button');
      button.textContent = output.label;
      button.title = output.heading;
      button.dataset.output = output.libretro ? 'libretro' : output.kind;
      button.addEventListener('click', () => this.guard(() => this.download(output)));
      $('downloads').append(button);
    }

    // The preview's controls.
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

  showTab(name) {
    this.tab = name;
    for (const panel of document.querySelectorAll('.panel')) panel.hidden = panel.dataset.tab !== name;
    for (const button of $('tabs').children)
      button.setAttribute('aria-selected', String(button.dataset.tab === name));
    if (this.show) this.refreshPanels();
  }

  // Runs `work`, saying in the page's line what went wrong.
  async guard(work) {
    try {
      await work();
    } catch (e) {
      this.say(e instanceof opening.Refused ? e.message : `Something went wrong: ${e.message || e}`, 'error');
    }
  }

  dropZone(element, take, page = false) {
    element.addEventListener('dragover', e => {
      e.preventDefault();
      if (!page) e.stopPropagation();
      (page ? document.body : element).classList.add(page ? 'dragging' : 'over');
    });
    element.addEventListener('dragleave', () => (page ? document.body : element).classList.remove(page ? 'dragging' : 'over'));
    element.addEventListener('drop', e => {
      e.preventDefault();
      e.stopPropagation();
      document.body.classList.remove('dragging');
      element.classList.remove('over');
      this.guard(async () => take(await opening.dropped(e.dataTransfer)));
    });
  }

  // --- The show's files ---

  text(path) {
    const bytes = this.show.files.get(path);
    return bytes ? decoder.decode(bytes) : '';
  }

  // The file a setting of show.toml names, else `fallback`.
  settingFile(section, key, fallback) {
    const found = scanToml(this.text('show.toml')).keys.find(k => k.section === section && !k.repeated && k.key === key);
    return found ? valueText(found.value) : fallback;
  }

  scriptPath() { return this.settingFile('', 'script', 'script.txt'); }
  tunePath() { return this.settingFile('tune', 'file', null); }
  picturePath() { return this.settingFile('', 'picture', null) || this.settingFile('picture', 'file', null); }

  // show.toml changed in a form: the raw text shows it at once.
  editToml(text) {
    this.editText('show.toml', text);
    this.tomlEditor.setText(text);
  }

  editText(path, text) {
    if (!path) return;
    this.setFile(path, encoder.encode(text));
  }

  setFile(path, bytes) {
    const r = this.show.handle.setFile(path, bytes);
    if (!r.ok) throw new opening.Refused(r.error);
    this.show.files.set(path, bytes);
    this.keep(path, bytes);
    this.queueCheck();
  }

  removeFile(path) {
    this.show.handle.removeFile(path);
    this.show.files.delete(path);
    this.keep(path, null);
    this.queueCheck();
  }

  // Writes the change of `path` to the storage; once a change was refused, the whole show, so
  // that the stored copy catches up when the browser takes writes again.
  keep(path, bytes) {
    const name = this.show.name;
    const files = this.show.files;
    this.stored(() => (this.unkept.has(name) ? this.store.putShow(name, files)
      : this.store.putFile(name, path, bytes)), name, files);
  }

  // Runs `work` (writes to the storage) after every write before it, so that the last change
  // wins: true when it is stored. `name`, `files`: the show it writes whole or in part; a refusal
  // holds the show as unkept (said in the page's line), a whole write of it lets it go.
  stored(work, name = null, files = null) {
    if (!this.store) return Promise.resolve(false);
    this.keeping = this.keeping.then(work).then(() => {
      if (name !== null && this.unkept.delete(name) &&
          $('line').textContent.endsWith(this.unkeptText(this.refusal)))
        this.say(`This browser keeps ${name} again.`);
      return true;
    }, e => {
      this.storeFailed(e, name, files);
      return false;
    });
    return this.keeping;
  }

  unkeptText(e = this.refusal) {
    return `This browser did not keep the last change (${e && e.name === 'QuotaExceededError'
      ? 'its storage is full' : 'its storage refused it'}): download the show as a .zip to keep it.`;
  }

  storeFailed(e, name, files) {
    this.refusal = e;
    if (name !== null) this.unkept.set(name, files);
    this.say(this.unkeptText(e), 'error');
  }

  // --- Shows ---

  // `name`, or with -2, -3, ... the first that no show has (`current`: the one being edited
  // counted too).
  async uniqueName(name, { current = true } = {}) {
    const names = new Set(this.store ? await this.store.names() : []);
    for (const held of this.unkept.keys()) names.add(held);
    if (this.show && current) names.add(this.show.name);
    if (!names.has(name)) return name;
    for (let i = 2; ; ++i) if (!names.has(`${name}-${i}`)) return `${name}-${i}`;
  }

  // Makes `files` the show `name` being edited; `keep`: written to the storage as a new show.
  async loadShow(name, files, { keep = true } = {}) {
    const handle = this.module.newShow(name);
    for (const [path, bytes] of files) {
      const r = handle.setFile(path, bytes);
      if (!r.ok) {
        handle.close();
        throw new opening.Refused(`${name}: ${r.error}`);
      }
    }
    if (this.show) this.show.handle.close();
    this.show = { name, files: new Map(files), handle };
    if (keep) await this.stored(() => this.store.putShow(name, files), name, this.show.files);
    await this.stored(() => this.store.setCurrent(name));
    this.playing = null;
    this.lastCheck = null;
    await this.listShows();
    this.fillEditors();
    this.runCheck();
  }

  async listShows() {
    const names = [...new Set([...(this.store ? await this.store.names() : []),
      ...this.unkept.keys(), this.show.name])].sort((a, b) => a.localeCompare(b));
    $('show-list').replaceChildren(...names.map(n => {
      const o = document.createElement('option');
      o.value = n;
      o.textContent = n;
      o.selected = n === this.show.name;
      return o;
    }));
  }

  fillEditors() {
    this.scriptEditor.setText(this.text(this.scriptPath()));
    this.tomlEditor.setText(this.text('show.toml'));
    this.refreshPanels();
  }

  async newShow({ current = true } = {}) {
    const name = await this.uniqueName('mine', { current });
    const starter = this.module.starter(name);
    if (!starter.ok) throw new opening.Refused(starter.error);
    await this.loadShow(name, new Map(Object.entries(starter.fileBytes)));
    this.say(`A new show, ${name}: the starter show of mode13 new.`);
  }

  // The show `name` as kept, or as held here when the storage refused it (then written again).
  async switchShow(name) {
    if (!this.store || name === this.show.name) return;
    const held = this.unkept.get(name);
    await this.loadShow(name, held || await this.store.files(name), { keep: Boolean(held) });
  }

  async renameShow() {
    const wanted = prompt('The show\'s new name (its folder\'s name):', this.show.name);
    if (wanted === null) return;
    const name = wanted.trim();
    if (!/^[^/\\:*?"<>|]+$/.test(name) || name === '.' || name === '..')
      throw new opening.Refused(`'${wanted}' cannot be a folder's name`);
    if (name === this.show.name) return;
    if ((await this.uniqueName(name)) !== name)
      throw new opening.Refused(`There is a show named ${name} already: choose another name.`);
    const old = this.show.name;
    this.show.handle.setName(name);
    this.show.name = name;
    if (this.unkept.has(old)) {
      this.unkept.set(name, this.unkept.get(old));
      this.unkept.delete(old);
    }
    // After the writes queued under the old name, in one transaction.
    const files = this.show.files;
    const kept = await this.stored(() => this.store.renameShow(old, name, files), name, files);
    await this.listShows();
    this.runCheck();
    if (kept || !this.store) this.say(`Renamed ${old} to ${name}.`);
  }

  async deleteShow() {
    const old = this.show.name;
    if (!confirm(`Delete the show ${old} from this browser?`)) return;
    if (this.store && !(await this.stored(() => this.store.deleteShow(old)))) return;
    this.unkept.delete(old);
    const next = [...(this.store ? await this.store.names() : []), ...this.unkept.keys()]
      .find(n => n !== old);
    if (next) {
      await this.switchShow(next);
      this.say(`Deleted ${old}; this is ${next}.`);
    } else {
      await this.newShow({ current: false });
      this.say(`Deleted ${old}; this is ${this.show.name}, the starter show of mode13 new.`);
    }
  }

  async openFolder(name, files) {
    if (!files.has('show.toml'))
      throw new opening.Refused(`${name}: holds no show.toml, so it is no show folder`);
    const unique = await this.uniqueName(name);
    await this.loadShow(unique, files);
    this.say(`Opened ${name}${unique !== name ? ` as ${unique}` : ''}.`);
  }

  // A .zip of a show folder, or a show to unpack as mode13 unpack does.
  async openFile(file) {
    opening.checkFileSize(file.name, file.size);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const name = opening.stem(file.name);
    if (opening.isZip(bytes)) {
      const zip = this.module.readZip(bytes, file.name);
      if (!zip.ok) throw new opening.Refused(zip.error);
      await this.openFolder(zip.folder || name, new Map(Object.entries(zip.fileBytes || {})));
      return;
    }
    const unpacked = this.module.unpack(bytes, file.name, name);
    if (!unpacked.ok) throw new opening.Refused(unpacked.error);
    await this.openFolder(name, new Map(Object.entries(unpacked.fileBytes)));
    if (unpacked.note) this.say(unpacked.note);
  }

  async openDropped(data) {
    if (data.file) return this.openFile(data.file);
    const { name, entries } = data.folder;
    return this.openFolder(name, await opening.readFolder(name, entries));
  }

  // --- Files dropped on a panel: tried first, taken only when check finds nothing wrong in them ---

  async droppedFile(data) {
    const file = data.file || (data.folder && data.folder.entries.length === 1 ? data.folder.entries[0].file : null);
    if (!file) throw new opening.Refused('drop one file here');
    opening.checkFileSize(file.name, file.size);
    const name = file.name.split('/').pop();
    return { name, bytes: new Uint8Array(await file.arrayBuffer()) };
  }

  // Check of the show with `changes` (path -> bytes) made; the show itself is left as it is.
  trial(changes) {
    const handle = this.module.newShow(this.show.name);
    try {
      for (const [path, bytes] of this.show.files) if (!changes.has(path)) handle.setFile(path, bytes);
      for (const [path, bytes] of changes) handle.setFile(path, bytes);
      return handle.check();
    } finally {
      handle.close();
    }
  }

  // Puts the file `name` in with show.toml's setting `section`.`key` naming it, unless check
  // finds an error in the file: then one line says why and the show stays as it was.
  takeFile(name, bytes, section, key) {
    const toml = setTomlValue(this.text('show.toml'), section, key, tomlString(name));
    const tried = this.trial(new Map([[name, bytes], ['show.toml', encoder.encode(toml)]]));
    const wrong = tried.diagnostics.find(d => d.severity === 'error' && d.path === name);
    if (wrong) throw new opening.Refused(wrong.text.split('\n')[0]);
    this.setFile(name, bytes);
    this.setFile('show.toml', encoder.encode(toml));
    this.tomlEditor.setText(toml);
    this.say(`${name} is the show's ${section === 'fonts' ? `font ${key}` : section || key} now.`);
  }

  async dropPicture(data) {
    const { name, bytes } = await this.droppedFile(data);
    const long = scanToml(this.text('show.toml')).keys.some(k => k.section === 'picture' && k.key === 'file');
    this.takeFile(name, bytes, long ? 'picture' : '', long ? 'file' : 'picture');
  }

  async dropTune(data) {
    const { name, bytes } = await this.droppedFile(data);
    this.takeFile(name, bytes, 'tune', 'file');
  }

  async dropFont(data) {
    const { name, bytes } = await this.droppedFile(data);
    const used = scanToml(this.text('show.toml')).keys.filter(k => k.section === 'fonts').map(k => k.key);
    const slot = kFontSlots.find(s => !used.includes(s)) || kFontSlots[kFontSlots.length - 1];
    this.takeFile(`fonts/${name}`, bytes, 'fonts', slot);
  }

  // --- Check and preview ---

  queueCheck() {
    clearTimeout(this.checkTimer);
    this.checkTimer = setTimeout(() => this.runCheck(), kCheckDelayMs);
  }

  // Checks the show; when it has no error, the preview plays it from its start if it is another
  // show than the one playing, or the check before had errors (as --watch plays it again).
  runCheck() {
    clearTimeout(this.checkTimer);
    const check = this.show.handle.check();
    const hadErrors = this.lastCheck !== null && !this.lastCheck.ok;
    this.lastCheck = check;
    this.showDiagnostics(check);
    if (check.ok) {
      const built = this.show.handle.build('show');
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
    this.refreshPanels();
  }

  play(image) {
    const started = performance.now();
    const error = this.preview.play(image);
    if (error) {
      this.say(`The preview cannot play this show: ${error}.`, 'error');
      return;
    }
    this.playing = image;
    this.restartMs.push(performance.now() - started);
    $('time').value = 0;
  }

  restartPreview() {
    if (this.playing) this.play(this.playing);
  }

  showDiagnostics(check) {
    const byPath = path => check.diagnostics.filter(d => d.path === path);
    this.scriptEditor.setDiagnostics(byPath(this.scriptPath()));
    this.tomlEditor.setDiagnostics(byPath('show.toml'));
    if (this.tunePath()) this.mmlEditor.setDiagnostics(byPath(this.tunePath()));
    const tomlSaid = byPath('show.toml');
    this.settingsForm.update(this.text('show.toml'), tomlSaid);
    this.pictureForm.update(this.text('show.toml'), tomlSaid);
    this.tuneForm.update(this.text('show.toml'), tomlSaid);
    const box = $('diagnostics');
    box.replaceChildren();
    for (const d of [...check.diagnostics, ...check.infos]) {
      const div = document.createElement('div');
      div.className = d.severity;
      div.textContent = d.text.replace(/\n$/, '');
      div.addEventListener('click', () => this.goTo(d));
      box.append(div);
    }
    const summary = check.text.trim().split('\n').pop();
    box.append(Object.assign(document.createElement('div'), { textContent: summary }));
    // The errors of each tab's files.
    const tabOf = d => d.path === this.scriptPath() ? 'Script' : d.path === 'show.toml' ? 'show.toml'
      : d.path === this.tunePath() ? 'Tune' : d.path === this.picturePath() ? 'Picture'
        : d.path.startsWith('fonts/') ? 'Fonts' : null;
    for (const button of $('tabs').children) {
      const errors = check.diagnostics.filter(d => d.severity === 'error' && tabOf(d) === button.dataset.tab).length;
      button.querySelector('.count').textContent = errors ? String(errors) : '';
    }
  }

  goTo(d) {
    if (d.path === 'show.toml') {
      this.showTab('show.toml');
      if (d.line) this.tomlEditor.goTo(d.line, d.column);
    } else if (d.path === this.scriptPath()) {
      this.showTab('Script');
      if (d.line) this.scriptEditor.goTo(d.line, d.column);
    } else if (d.path === this.tunePath()) {
      this.showTab('Tune');
      if (d.line) this.mmlEditor.goTo(d.line, d.column);
    } else if (d.path === this.picturePath()) {
      this.showTab('Picture');
    }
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

  refreshPanels() {
    const toml = this.text('show.toml');
    if (this.tab === 'Picture') {
      drawPicture($('picture-canvas'), $('palette'), $('picture-report'), this.show.handle.picture());
    } else if (this.tab === 'Tune') {
      const path = this.tunePath();
      const box = $('tune-view');
      if (path && /\.midi?$/i.test(path)) {
        drawMidi(box, this.show.handle.midi(path), path, this.tuneBox, (key, value) => this.guard(() => {
          this.editToml(setTomlValue(this.text('show.toml'), 'tune', key, String(value)));
          this.refreshPanels();
        }));
      } else {
        if (box.firstChild !== this.tuneBox) box.replaceChildren(this.tuneBox, this.mmlBox);
        if (path && !path.endsWith('.song')) this.mmlEditor.setText(this.text(path));
      }
    } else if (this.tab === 'Fonts') {
      drawFonts($('font-view'), toml, kFontSlots, slot => this.guard(() => {
        const text = setTomlValue(this.text('show.toml'), 'fonts', slot, null);
        this.setFile('show.toml', encoder.encode(text));
        this.tomlEditor.setText(text);
        this.refreshPanels();
      }));
    }
  }

  // --- Downloads ---

  save(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  downloadZip() {
    const zipped = this.show.handle.zip();
    if (!zipped.ok) throw new opening.Refused(zipped.error);
    this.save(zipped.file, zipped.fileBytes[zipped.file]);
    this.say(`Downloaded ${zipped.file}: the show folder.`);
  }

  async download(output) {
    const player = output.player ? await payload(output.player) : null;
    const built = this.show.handle.build(output.kind, player, this.show.name);
    if (!built.ok) {
      throw new opening.Refused(built.error || `${this.show.name} has errors: ${built.lines[0]}`);
    }
    const name = output.kind === 'dos' ? dosName(this.show.name) : built.file;
    this.save(name, built.fileBytes[built.file]);
    this.say(`Downloaded ${name}: ${built.what}${output.libretro ? ', which the libretro core plays' : ''}.`);
  }
}

const studio = new Studio();
const ready = studio.start();
ready.catch(e => studio.say(`The studio cannot start in this browser: ${e.message || e}.`, 'error'));

// The page's hooks, for its tests and measurements.
window.studio = {
  ready,
  get readyMs() { return studio.readyMs; },
  get name() { return studio.show && studio.show.name; },
  files() { return studio.show ? new Map(studio.show.files) : null; },
  get line() { return $('line').textContent; },
  get check() { return studio.lastCheck; },
  get timings() { return studio.timings.slice(); },
  get restartMs() { return studio.restartMs.slice(); },
  get preview() {
    const p = studio.preview;
    return p ? { frame: p.shownFrame, restarts: p.restarts, time: p.time, seeking: p.seeking,
      state: p.state, landing: p.landing, firstFrameMs: p.firstFrameMs, frameMs: p.frameMs,
      restartedMs: p.restartedMs } : null;
  },
  // The WebAssembly memories: the studio's module's and the preview's player's, in bytes.
  get memory() {
    return { module: studio.module.module.HEAPU8.length, player: studio.preview.player.HEAPU8.length };
  },
  seek: seconds => studio.preview.seek(seconds),
  // Puts the cursor at the end of line `line` of the editor `editor` (script, toml, mml).
  placeCursor: (editor, line) => {
    studio.showTab({ script: 'Script', toml: 'show.toml', mml: 'Tune' }[editor]);
    studio[`${editor}Editor`].goTo(line, Infinity);
  },
  // The text in the editor `editor` (script, toml, mml).
  editorText: editor => studio[`${editor}Editor`].text,
  // Resolves when every change so far is in the browser's storage.
  kept: () => studio.keeping,
  said: editor => studio[`${editor}Editor`].shownDiagnostics(),
  showTab: name => studio.showTab(name),
};
