// Downloads: the show folder as a .zip, and the show built as each output whose player the page
// carries.

import { OUTPUTS } from './module.js';
import { hasPayload, payload } from './payloads.js';
import { Refused } from './opening.js';

// A name DOS opens (8.3) for the DOS program of the show `name`.
function dosName(name) {
  const base = name.toUpperCase().replace(/[^A-Z0-9_-]/g, '').slice(0, 8) || 'INTRO';
  return `${base}.EXE`;
}

function save(name, bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function downloadZip(show, say) {
  const zipped = show.handle.zip();
  if (!zipped.ok) throw new Refused(zipped.error);
  save(zipped.file, zipped.fileBytes[zipped.file]);
  say(`Downloaded ${zipped.file}: the show folder.`);
}

// `current()`: the show being edited, once the player is unpacked.
async function download(output, current, say) {
  const player = output.player ? await payload(output.player) : null;
  const show = current();
  const built = show.handle.build(output.kind, player, show.name);
  if (!built.ok) {
    throw new Refused(built.error || `${show.name} has errors: ${built.lines[0]}`);
  }
  const name = output.kind === 'dos' ? dosName(show.name) : built.file;
  save(name, built.fileBytes[built.file]);
  say(`Downloaded ${name}: ${built.what}${output.libretro ? ', which the libretro core plays' : ''}.`);
}

// The download buttons in `box`, each run through `guard` on the show `show()` is then, saying
// what it saved with `say(text)`.
export function addDownloads(box, guard, show, say) {
  const zip = document.createElement('button');
  zip.textContent = '.zip';
  zip.title = 'The show folder as a .zip archive';
  zip.dataset.output = 'zip';
  zip.addEventListener('click', () => guard(() => downloadZip(show(), say)));
  box.append(zip);
  for (const output of OUTPUTS) {
    if (output.player && !hasPayload(output.player)) continue;
    const button = document.createElement('button');
    button.textContent = output.label;
    button.title = output.heading;
    button.dataset.output = output.libretro ? 'libretro' : output.kind;
    button.addEventListener('click', () => guard(() => download(output, show, say)));
    box.append(button);
  }
}
