// What the author hands the page: a show folder (the folder picker, or dropped), loose files
// dropped, or one file to open as a show (a .zip of a folder, a .show, a built intro, page, DOS
// or Windows program). Folders are read within the limits of a show folder, refused in one line
// before anything is read when they go beyond.

// The limits of the module's .zip reader (authoring/folder/zip_archive.hpp), for folders too.
export const kMostFiles = 1000;
export const kMostFileBytes = 64 * 1024 * 1024;
export const kMostBytes = 256 * 1024 * 1024;

export class Refused extends Error {}

function megabytes(bytes) {
  return `${Math.ceil(bytes / (1024 * 1024))} MB`;
}

// Refuses a file larger than a show folder's file may be, naming it.
export function checkFileSize(name, size) {
  if (size > kMostFileBytes)
    throw new Refused(`${name} is ${megabytes(size)}, larger than a show folder's file may be ` +
      `(${megabytes(kMostFileBytes)})`);
}

// [{ path, file }] as a folder `name` holds them: checked against the limits, then read.
export async function readFolder(name, entries) {
  if (entries.length > kMostFiles)
    throw new Refused(`${name}: holds more than ${kMostFiles} files; a show folder holds a few`);
  let total = 0;
  for (const { path, file } of entries) {
    checkFileSize(`${name}/${path}`, file.size);
    total += file.size;
  }
  if (total > kMostBytes)
    throw new Refused(`${name}: its files come to more than ${megabytes(kMostBytes)}, far more ` +
      'than a show folder holds');
  const files = new Map();
  for (const { path, file } of entries) files.set(path, new Uint8Array(await file.arrayBuffer()));
  return files;
}

// The files of the folder picker's input: the folder's name and [{ path, file }].
export function pickedFolder(fileList) {
  const list = [...fileList];
  const top = list.length ? list[0].webkitRelativePath.split('/')[0] : 'show';
  return { name: top, entries: list.map(file => ({
    path: file.webkitRelativePath.split('/').slice(1).join('/'), file })) };
}

// What a drop holds: { folder: { name, entries } } for a folder (or loose files, which make a
// folder of their own), or { file } for one file.
export async function dropped(dataTransfer) {
  const items = [...(dataTransfer.items || [])].filter(i => i.kind === 'file');
  const entries = items.map(i => (i.webkitGetAsEntry ? i.webkitGetAsEntry() : null));
  const directory = entries.find(e => e && e.isDirectory);
  if (directory) {
    const out = [];
    await walkDirectory(directory, '', out);
    return { folder: { name: directory.name, entries: out } };
  }
  const files = [...dataTransfer.files];
  if (files.length === 1 && !files[0].name.includes('/')) return { file: files[0] };
  // Loose files: a folder of them, named by the one folder their names share.
  const names = files.map(f => f.name);
  const top = names.every(n => n.includes('/')) && new Set(names.map(n => n.split('/')[0])).size === 1
    ? names[0].split('/')[0] : null;
  return { folder: { name: top || 'dropped', entries: files.map(file => ({
    path: top ? file.name.slice(top.length + 1) : file.name, file })) } };
}

// Every file under a dropped folder, at most kMostFiles + 1 of them (enough to refuse).
async function walkDirectory(directory, prefix, out) {
  const reader = directory.createReader();
  for (;;) {
    const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
    if (batch.length === 0) return;
    for (const e of batch) {
      if (out.length > kMostFiles) return;
      if (e.isDirectory) await walkDirectory(e, `${prefix}${e.name}/`, out);
      else out.push({ path: prefix + e.name, file: await new Promise((resolve, reject) => e.file(resolve, reject)) });
    }
  }
}

// What kind of file `bytes` is, for opening: a .zip archive, else a show to unpack.
export function isZip(bytes) {
  return bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4B &&
    ((bytes[2] === 3 && bytes[3] === 4) || (bytes[2] === 5 && bytes[3] === 6));
}

// A file's name without its folders and last ending: the folder name for the show inside it.
export function stem(name) {
  const base = name.split('/').pop();
  const dot = base.lastIndexOf('.');
  return (dot > 0 ? base.slice(0, dot) : base) || 'show';
}
