// The shows kept in the browser's storage (IndexedDB), written at every change, so that a reload,
// a closed tab or a crash loses nothing: one record a file ([show, path] -> bytes), one a show
// (its name and when it last changed), and the show that was open last. Transactions on the same
// stores run in the order they were made, so the last change always wins.

const kDatabase = 'mode13-studio';
const kVersion = 1;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function done(tx) {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error || new Error('the browser refused to keep the change'));
  });
}

export class ShowStore {
  static async open() {
    const open = indexedDB.open(kDatabase, kVersion);
    open.onupgradeneeded = () => {
      const db = open.result;
      db.createObjectStore('shows', { keyPath: 'name' });
      db.createObjectStore('files', { keyPath: ['show', 'path'] });
      db.createObjectStore('state');
    };
    return new ShowStore(await request(open));
  }

  constructor(db) { this.db = db; }

  async names() {
    const tx = this.db.transaction('shows');
    const shows = await request(tx.objectStore('shows').getAll());
    return shows.map(s => s.name).sort((a, b) => a.localeCompare(b));
  }

  // The files of the show `name`: a Map of path -> Uint8Array.
  async files(name) {
    const tx = this.db.transaction('files');
    const range = IDBKeyRange.bound([name, ''], [name, '\uffff']);
    const records = await request(tx.objectStore('files').getAll(range));
    return new Map(records.map(r => [r.path, new Uint8Array(r.bytes)]));
  }

  // A whole show, in place of any of that name.
  putShow(name, files) {
    return this.write(['shows', 'files'], tx => {
      const store = tx.objectStore('files');
      store.delete(IDBKeyRange.bound([name, ''], [name, '\uffff']));
      for (const [path, bytes] of files) store.put({ show: name, path, bytes });
      tx.objectStore('shows').put({ name, changed: Date.now() });
    });
  }

  // One file of a show, written (bytes) or taken out (null).
  putFile(name, path, bytes) {
    return this.write(['shows', 'files'], tx => {
      if (bytes === null) tx.objectStore('files').delete([name, path]);
      else tx.objectStore('files').put({ show: name, path, bytes });
      tx.objectStore('shows').put({ name, changed: Date.now() });
    });
  }

  // The show `name` as `to`, in one transaction: it is under one name or the other, never both.
  renameShow(name, to, files) {
    return this.write(['shows', 'files', 'state'], tx => {
      const store = tx.objectStore('files');
      store.delete(IDBKeyRange.bound([name, ''], [name, '\uffff']));
      store.delete(IDBKeyRange.bound([to, ''], [to, '\uffff']));
      for (const [path, bytes] of files) store.put({ show: to, path, bytes });
      tx.objectStore('shows').delete(name);
      tx.objectStore('shows').put({ name: to, changed: Date.now() });
      tx.objectStore('state').put(to, 'current');
    });
  }

  deleteShow(name) {
    return this.write(['shows', 'files'], tx => {
      tx.objectStore('files').delete(IDBKeyRange.bound([name, ''], [name, '\uffff']));
      tx.objectStore('shows').delete(name);
    });
  }

  async current() {
    return request(this.db.transaction('state').objectStore('state').get('current'));
  }

  setCurrent(name) {
    return this.write(['state'], tx => tx.objectStore('state').put(name, 'current'));
  }

  // A read-write transaction on `stores`, filled by `fill`: done when it is stored. A request the
  // browser refuses at once (a full storage may throw from put) aborts it, so that nothing of it
  // is kept, and is its failure.
  write(stores, fill) {
    const tx = this.db.transaction(stores, 'readwrite');
    const finished = done(tx);
    try {
      fill(tx);
    } catch (e) {
      finished.catch(() => {});
      try { tx.abort(); } catch { /* already finished */ }
      return Promise.reject(e);
    }
    return finished;
  }
}
