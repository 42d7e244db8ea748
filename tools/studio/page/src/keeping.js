// The studio's writes to the browser's storage, in one queue so that the last change wins, and the
// shows whose stored copy lacks a change the browser refused.

export class Keeping {
  // `store`: the ShowStore, or null when the browser keeps nothing; `say(text, kind)` says in the
  // page's line, `line()` is what it says now.
  constructor(store, say, line) {
    this.store = store;
    this.say = say;
    this.line = line;
    this.last = Promise.resolve(true);  // the storage's writes, in order
    this.refusal = null;
    // The shows whose copy in the storage lacks a change the browser refused: name -> files,
    // held here while the tab lives, so that switching away and back loses nothing.
    this.unkept = new Map();
  }

  // Writes the change of `path` of `show` to the storage; once a change was refused, the whole
  // show, so that the stored copy catches up when the browser takes writes again.
  keep(show, path, bytes) {
    const name = show.name;
    const files = show.files;
    this.stored(() => (this.unkept.has(name) ? this.store.putShow(name, files)
      : this.store.putFile(name, path, bytes)), name, files);
  }

  // Runs `work` (writes to the storage) after every write before it, so that the last change
  // wins: true when it is stored. `name`, `files`: the show it writes whole or in part; a refusal
  // holds the show as unkept (said in the page's line), a whole write of it lets it go.
  stored(work, name = null, files = null) {
    if (!this.store) return Promise.resolve(false);
    this.last = this.last.then(work).then(() => {
      if (name !== null && this.unkept.delete(name) &&
          this.line().endsWith(this.unkeptText(this.refusal)))
        this.say(`This browser keeps ${name} again.`);
      return true;
    }, e => {
      this.failed(e, name, files);
      return false;
    });
    return this.last;
  }

  unkeptText(e = this.refusal) {
    return `This browser did not keep the last change (${e && e.name === 'QuotaExceededError'
      ? 'its storage is full' : 'its storage refused it'}): download the show as a .zip to keep it.`;
  }

  failed(e, name, files) {
    this.refusal = e;
    if (name !== null) this.unkept.set(name, files);
    this.say(this.unkeptText(e), 'error');
  }
}
