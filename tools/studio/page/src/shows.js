// The shows of the studio: the one being edited, the others kept in the browser's storage (or held
// in the page while the storage refuses them); new, renamed, deleted, switched to, opened from the
// disk.

import * as opening from './opening.js';

const $ = id => document.getElementById(id);

export class Shows {
  // `module`: the studio's module; `store`: the ShowStore or null; `keeping`: its writes. `page`
  // is what a change of show touches: `replaced()` as another show is loaded, `loaded()` once it
  // is the one edited, `check()` to check it again, `say(text)` to say in the page's line.
  constructor(module, store, keeping, page) {
    this.module = module;
    this.store = store;
    this.keeping = keeping;
    this.page = page;
    this.show = null;  // { name, files: Map path -> Uint8Array, handle }
  }

  // `name`, or with -2, -3, ... the first that no show has (`current`: the one being edited
  // counted too).
  async uniqueName(name, { current = true } = {}) {
    const names = new Set(this.store ? await this.store.names() : []);
    for (const held of this.keeping.unkept.keys()) names.add(held);
    if (this.show && current) names.add(this.show.name);
    if (!names.has(name)) return name;
    for (let i = 2; ; ++i) if (!names.has(`${name}-${i}`)) return `${name}-${i}`;
  }

  // Makes `files` the show `name` being edited; `keep`: written to the storage as a new show.
  async load(name, files, { keep = true } = {}) {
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
    if (keep) await this.keeping.stored(() => this.store.putShow(name, files), name, this.show.files);
    await this.keeping.stored(() => this.store.setCurrent(name));
    this.page.replaced();
    await this.list();
    this.page.loaded();
  }

  async list() {
    const names = [...new Set([...(this.store ? await this.store.names() : []),
      ...this.keeping.unkept.keys(), this.show.name])].sort((a, b) => a.localeCompare(b));
    $('show-list').replaceChildren(...names.map(n => {
      const o = document.createElement('option');
      o.value = n;
      o.textContent = n;
      o.selected = n === this.show.name;
      return o;
    }));
  }

  async create({ current = true } = {}) {
    const name = await this.uniqueName('mine', { current });
    const starter = this.module.starter(name);
    if (!starter.ok) throw new opening.Refused(starter.error);
    await this.load(name, new Map(Object.entries(starter.fileBytes)));
    this.page.say(`A new show, ${name}: the starter show of mode13 new.`);
  }

  // The show `name` as kept, or as held here when the storage refused it (then written again).
  async switchTo(name) {
    if (!this.store || name === this.show.name) return;
    const held = this.keeping.unkept.get(name);
    await this.load(name, held || await this.store.files(name), { keep: Boolean(held) });
  }

  async rename() {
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
    const unkept = this.keeping.unkept;
    if (unkept.has(old)) {
      unkept.set(name, unkept.get(old));
      unkept.delete(old);
    }
    // After the writes queued under the old name, in one transaction.
    const files = this.show.files;
    const kept = await this.keeping.stored(() => this.store.renameShow(old, name, files), name, files);
    await this.list();
    this.page.check();
    if (kept || !this.store) this.page.say(`Renamed ${old} to ${name}.`);
  }

  async remove() {
    const old = this.show.name;
    if (!confirm(`Delete the show ${old} from this browser?`)) return;
    if (this.store && !(await this.keeping.stored(() => this.store.deleteShow(old)))) return;
    this.keeping.unkept.delete(old);
    const next = [...(this.store ? await this.store.names() : []), ...this.keeping.unkept.keys()]
      .find(n => n !== old);
    if (next) {
      await this.switchTo(next);
      this.page.say(`Deleted ${old}; this is ${next}.`);
    } else {
      await this.create({ current: false });
      this.page.say(`Deleted ${old}; this is ${this.show.name}, the starter show of mode13 new.`);
    }
  }

  async openFolder(name, files) {
    if (!files.has('show.toml'))
      throw new opening.Refused(`${name}: holds no show.toml, so it is no show folder`);
    const unique = await this.uniqueName(name);
    await this.load(unique, files);
    this.page.say(`Opened ${name}${unique !== name ? ` as ${unique}` : ''}.`);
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
    if (unpacked.note) this.page.say(unpacked.note);
  }

  async openDropped(data) {
    if (data.file) return this.openFile(data.file);
    const { name, entries } = data.folder;
    return this.openFolder(name, await opening.readFolder(name, entries));
  }
}
