// The studio's page: its parts (editors, forms, tabs, panels, the page's line) and the files of
// the show being edited, with the shows, the drops, check and preview and the downloads wired in.

import { openModule } from './module.js';
import { payload } from './payloads.js';
import { TextEditor } from './editors.js';
import { SettingsForm } from './settings_form.js';
import { ShowStore } from './storage.js';
import * as opening from './opening.js';
import { drawFonts, drawMidi, drawPicture } from './panels.js';
import { scanToml, setTomlValue, valueText } from './toml_lines.js';
import { Keeping } from './keeping.js';
import { Shows } from './shows.js';
import { PanelDrops, dropZone, kFontSlots } from './drops.js';
import { Live } from './live.js';
import { addDownloads } from './downloads.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const $ = id => document.getElementById(id);

export class Studio {
  constructor() {
    this.shows = null;  // made in start, with the module and the storage open
    this.keeping = null;
    this.live = new Live(() => this.show.handle, {
      diagnostics: check => this.showDiagnostics(check),
      checked: () => this.refreshPanels(),
      say: (text, kind) => this.say(text, kind),
    });
    this.tab = 'Script';
    this.storeError = null;
  }

  // The show being edited: { name, files: Map path -> Uint8Array, handle }, or null.
  get show() { return this.shows && this.shows.show; }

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
    this.settings = module.settings().settings;
    const say = text => this.say(text);
    this.keeping = new Keeping(store, (text, kind) => this.say(text, kind), () => $('line').textContent);
    this.shows = new Shows(module, store, this.keeping, {
      replaced: () => this.live.forget(),
      loaded: () => {
        this.fillEditors();
        this.live.runCheck();
      },
      check: () => this.live.runCheck(),
      say,
    });
    this.drops = new PanelDrops(module, () => this.show, {
      text: path => this.text(path),
      setFile: (path, bytes) => this.setFile(path, bytes),
      tomlShown: text => this.tomlEditor.setText(text),
      say,
    });
    await this.live.open(decoder.decode(await payload('player-web')));
    this.buildPage();
    let files = null;
    let name = null;
    if (store) {
      name = await store.current();
      if (name) files = await store.files(name);
      if (!files || !files.has('show.toml')) name = null;
    }
    if (name) await this.shows.load(name, files, { keep: false });
    else await this.shows.create();
    if (this.storeError)
      this.say('This browser keeps nothing for this page (its storage is off): download your show ' +
        'as a .zip to keep it.', 'error');
    await this.live.firstFrame();
    this.readyMs = performance.now() - started;
  }

  // Says `text` in the page's line; while the storage lacks a change of the show, that is said
  // too.
  say(text, kind = '') {
    if (kind !== 'error' && this.show && this.keeping.unkept.has(this.show.name)) {
      text = `${text} ${this.keeping.unkeptText()}`;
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
      editor.view.dom.addEventListener('keydown', e => this.live.keyDown(e.timeStamp), true);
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
    const guard = work => this.guard(work);
    $('show-list').addEventListener('change', () => guard(() => this.shows.switchTo($('show-list').value)));
    $('show-new').addEventListener('click', () => guard(() => this.shows.create()));
    $('show-rename').addEventListener('click', () => guard(() => this.shows.rename()));
    $('show-delete').addEventListener('click', () => guard(() => this.shows.remove()));

    // Opening.
    $('open-folder').addEventListener('click', () => $('folder-input').click());
    $('open-file').addEventListener('click', () => $('file-input').click());
    $('folder-input').addEventListener('change', () => guard(async () => {
      const input = $('folder-input');
      if (input.files.length === 0) return;
      const { name, entries } = opening.pickedFolder(input.files);
      input.value = '';
      await this.shows.openFolder(name, await opening.readFolder(name, entries));
    }));
    $('file-input').addEventListener('change', () => guard(async () => {
      const file = $('file-input').files[0];
      $('file-input').value = '';
      if (file) await this.shows.openFile(file);
    }));
    dropZone(document.body, data => this.shows.openDropped(data), guard, true);
    dropZone($('picture-drop'), data => this.drops.picture(data), guard);
    dropZone($('tune-drop'), data => this.drops.tune(data), guard);
    dropZone($('font-drop'), data => this.drops.font(data), guard);

    addDownloads($('downloads'), guard, () => this.show, text => this.say(text));
    this.live.wire();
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

  fillEditors() {
    this.scriptEditor.setText(this.text(this.scriptPath()));
    this.tomlEditor.setText(this.text('show.toml'));
    this.refreshPanels();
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
    this.keeping.keep(this.show, path, bytes);
    this.live.queueCheck();
  }

  removeFile(path) {
    this.show.handle.removeFile(path);
    this.show.files.delete(path);
    this.keeping.keep(this.show, path, null);
    this.live.queueCheck();
  }
}
