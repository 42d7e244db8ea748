// Files dropped on the page: the page takes a show folder or a file to open as a show, a panel one
// file, tried first and taken only when check finds nothing wrong in it.

import * as opening from './opening.js';
import { scanToml, setTomlValue, tomlString } from './toml_lines.js';

const encoder = new TextEncoder();

export const kFontSlots = ['3', '4', '5', '6', '7'];

// Hands what is dropped on `element` to `take` through `guard`; `page`: the whole page, marked
// while something is dragged over it (a panel stops the page's marking over itself).
export function dropZone(element, take, guard, page = false) {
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
    guard(async () => take(await opening.dropped(e.dataTransfer)));
  });
}

async function droppedFile(data) {
  const file = data.file || (data.folder && data.folder.entries.length === 1 ? data.folder.entries[0].file : null);
  if (!file) throw new opening.Refused('drop one file here');
  opening.checkFileSize(file.name, file.size);
  const name = file.name.split('/').pop();
  return { name, bytes: new Uint8Array(await file.arrayBuffer()) };
}

// The picture, the tune and the fonts dropped on their panels.
export class PanelDrops {
  // `module`: the studio's module; `show()`: the show being edited; `page` is what taking a file
  // changes: `text(path)` of the show, `setFile(path, bytes)`, `tomlShown(text)` for show.toml's
  // editor, `say(text)`.
  constructor(module, show, page) {
    this.module = module;
    this.show = show;
    this.page = page;
  }

  // Check of the show with `changes` (path -> bytes) made; the show itself is left as it is.
  trial(changes) {
    const show = this.show();
    const handle = this.module.newShow(show.name);
    try {
      for (const [path, bytes] of show.files) if (!changes.has(path)) handle.setFile(path, bytes);
      for (const [path, bytes] of changes) handle.setFile(path, bytes);
      return handle.check();
    } finally {
      handle.close();
    }
  }

  // Puts the file `name` in with show.toml's setting `section`.`key` naming it, unless check
  // finds an error in the file: then one line says why and the show stays as it was.
  takeFile(name, bytes, section, key) {
    const toml = setTomlValue(this.page.text('show.toml'), section, key, tomlString(name));
    const tried = this.trial(new Map([[name, bytes], ['show.toml', encoder.encode(toml)]]));
    const wrong = tried.diagnostics.find(d => d.severity === 'error' && d.path === name);
    if (wrong) throw new opening.Refused(wrong.text.split('\n')[0]);
    this.page.setFile(name, bytes);
    this.page.setFile('show.toml', encoder.encode(toml));
    this.page.tomlShown(toml);
    this.page.say(`${name} is the show's ${section === 'fonts' ? `font ${key}` : section || key} now.`);
  }

  async picture(data) {
    const { name, bytes } = await droppedFile(data);
    const long = scanToml(this.page.text('show.toml')).keys.some(k => k.section === 'picture' && k.key === 'file');
    this.takeFile(name, bytes, long ? 'picture' : '', long ? 'file' : 'picture');
  }

  async tune(data) {
    const { name, bytes } = await droppedFile(data);
    this.takeFile(name, bytes, 'tune', 'file');
  }

  async font(data) {
    const { name, bytes } = await droppedFile(data);
    const used = scanToml(this.page.text('show.toml')).keys.filter(k => k.section === 'fonts').map(k => k.key);
    const slot = kFontSlots.find(s => !used.includes(s)) || kFontSlots[kFontSlots.length - 1];
    this.takeFile(`fonts/${name}`, bytes, 'fonts', slot);
  }
}
