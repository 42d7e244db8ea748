'use strict';
// The studio's module from JavaScript: the C API of mode13-studio.wasm (README.md here) as a few
// plain calls that take and give strings, Uint8Arrays and parsed JSON, and free every buffer
// they make. Works in a browser (a script, or a bundler's import) and in Node.js (require).
//
//   const studio = await Mode13Studio.open(mode13Studio);   // the factory mode13-studio.js gives
//   const show = studio.newShow('tour');
//   show.setFile('show.toml', bytes); show.check().text

(function (root, define) {
  if (typeof module === 'object' && module.exports) module.exports = define();
  else root.Mode13Studio = define();
})(typeof self !== 'undefined' ? self : this, function () {
  const encoder = new TextEncoder();

  // The output kinds, as mode13_studio_build takes them.
  const KINDS = { show: 0, linux: 1, dos: 2, web: 3, windows: 4 };

  function bytesOf(data) {
    if (data instanceof Uint8Array) return data;
    if (typeof data === 'string') return encoder.encode(data);
    if (data instanceof ArrayBuffer) return new Uint8Array(data);
    if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    throw new TypeError('a file is a Uint8Array, an ArrayBuffer or a string');
  }

  function wrap(m) {
    // Copies into the module's memory for the length of one call.
    function withBuffers(values, call) {
      const pointers = [];
      try {
        const args = values.map(v => {
          if (v === null || v === undefined) return [0, 0];
          if (typeof v === 'string' && !v.isBytes) {
            const size = m.lengthBytesUTF8(v) + 1;
            const p = m._malloc(size);
            pointers.push(p);
            m.stringToUTF8(v, p, size);
            return [p, size - 1];
          }
          const bytes = v.bytes;
          const p = m._malloc(Math.max(bytes.length, 1));
          pointers.push(p);
          m.HEAPU8.set(bytes, p);
          return [p, bytes.length];
        });
        return call(args);
      } finally {
        for (const p of pointers) m._free(p);
      }
    }
    const file = data => ({ bytes: bytesOf(data) });

    // The result's JSON, parsed, with its files as { name: Uint8Array } (copies), then freed.
    function take(pointer) {
      try {
        const result = JSON.parse(m.UTF8ToString(m._mode13_result_json(pointer)));
        const files = {};
        const count = m._mode13_result_file_count(pointer);
        for (let i = 0; i < count; ++i) {
          const name = m.UTF8ToString(m._mode13_result_file_name(pointer, i));
          const data = m._mode13_result_file_data(pointer, i);
          files[name] = m.HEAPU8.slice(data, data + m._mode13_result_file_size(pointer, i));
        }
        if (count > 0) result.fileBytes = files;
        return result;
      } finally {
        if (pointer) m._mode13_result_free(pointer);
      }
    }

    function newShow(name) {
      let handle = withBuffers([name], ([n]) => m._mode13_studio_new(n[0]));
      if (!handle) throw new Error('not enough memory for a new show');
      const live = () => {
        if (!handle) throw new Error('this show has been closed');
        return handle;
      };
      return {
        setName: name => take(withBuffers([name], ([n]) => m._mode13_studio_set_name(live(), n[0]))),
        setFile: (path, data) => take(withBuffers([path, file(data)],
          ([p, d]) => m._mode13_studio_set_file(live(), p[0], d[0], d[1]))),
        removeFile: path => withBuffers([path], ([p]) => m._mode13_studio_remove_file(live(), p[0])) === 1,
        check: () => take(m._mode13_studio_check(live())),
        build: (kind, player, title) => {
          if (!(kind in KINDS)) throw new Error('no such kind of output: ' + kind);
          return take(withBuffers([player ? file(player) : null, title || ''],
            ([p, t]) => m._mode13_studio_build(live(), KINDS[kind], p[0], p[1], t[0])));
        },
        picture: () => take(m._mode13_studio_picture(live())),
        midi: path => take(withBuffers([path], ([p]) => m._mode13_studio_midi(live(), p[0]))),
        zip: () => take(m._mode13_studio_zip(live())),
        close: () => {
          if (handle) m._mode13_studio_free(handle);
          handle = 0;
        },
      };
    }

    return {
      module: m,
      newShow,
      unpack: (bytes, source, folder) => take(withBuffers([file(bytes), source, folder],
        ([b, s, f]) => m._mode13_unpack(b[0], b[1], s[0], f[0]))),
      readZip: (bytes, source) => take(withBuffers([file(bytes), source],
        ([b, s]) => m._mode13_zip_read(b[0], b[1], s[0]))),
      builtinShow: () => take(m._mode13_builtin_show()),
      starter: (folder, picture, pictureName) => take(withBuffers(
        [folder, picture ? file(picture) : null, pictureName || ''],
        ([f, p, n]) => m._mode13_starter(f[0], p[0], p[1], n[0]))),
      settings: () => take(m._mode13_settings()),
    };
  }

  // `factory` is the module's own (mode13Studio from mode13-studio.js); `options` go to it, e.g.
  // { wasmBinary } with the .wasm's bytes where the page carries them itself.
  async function open(factory, options) {
    return wrap(await factory(options || {}));
  }

  return { open, KINDS };
});
