'use strict';
// What the studio's tests share: the module opened in Node.js, the native mode13 for reference,
// show folders read from the disk into the module, and fresh folders for outputs.

const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const binDir = process.env.MODE13_BIN_DIR;
const sourceDir = process.env.MODE13_SOURCE_DIR;
const mode13Path = path.join(binDir, 'mode13');
const Studio = require(path.join(sourceDir, 'tools/studio/studio.js'));

async function openStudio() {
  const factory = require(path.join(binDir, 'mode13-studio.js'));
  return Studio.open(factory, { wasmBinary: fs.readFileSync(path.join(binDir, 'mode13-studio.wasm')) });
}

// A fresh folder, removed when the process ends.
function tempDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mode13-studio-'));
  process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// Runs the native mode13; throws with its standard error when it fails.
function mode13(...args) {
  return execFileSync(mode13Path, args, { stdio: ['ignore', 'pipe', 'pipe'] });
}

// The native mode13's exit status and standard error.
function mode13Status(...args) {
  const run = spawnSync(mode13Path, args, { encoding: 'utf8' });
  return { status: run.status, stderr: run.stderr };
}

// Every file under `dir`, by its path relative to it ('/' between folders).
function folderFiles(dir) {
  const files = {};
  const walk = (at, prefix) => {
    for (const e of fs.readdirSync(at, { withFileTypes: true })) {
      if (e.isDirectory()) walk(path.join(at, e.name), prefix + e.name + '/');
      else files[prefix + e.name] = fs.readFileSync(path.join(at, e.name));
    }
  };
  walk(dir, '');
  return files;
}

// A show of the studio named `name` holding `files`.
function showOf(studio, name, files) {
  const show = studio.newShow(name);
  for (const [file, bytes] of Object.entries(files)) {
    const r = show.setFile(file, bytes);
    if (!r.ok) throw new Error(r.error);
  }
  return show;
}

module.exports = { binDir, sourceDir, openStudio, tempDir, mode13, mode13Status, folderFiles, showOf };
