// The studio's module (tools/studio): the authoring code in WebAssembly, opened from the page's
// payloads through studio.js. Its glue script is run as the page's <script> would run it.

import Mode13Studio from '../../studio.js';
import { payload } from './payloads.js';

export async function openModule() {
  const glue = new TextDecoder().decode(await payload('module-js'));
  // eslint-disable-next-line no-new-func
  const factory = new Function(`${glue}\nreturn mode13Studio;`)();
  return Mode13Studio.open(factory, { wasmBinary: await payload('module-wasm'), print: () => {},
    printErr: () => {} });
}

// The kinds of output, as the module builds them, with the players they are made from.
export const OUTPUTS = [
  { kind: 'show', label: '.show', player: null, heading: 'the content image' },
  { kind: 'linux', label: 'Linux intro', player: 'player-linux', heading: 'a standalone intro' },
  { kind: 'dos', label: 'DOS program', player: 'player-dos', heading: 'a DOS program' },
  { kind: 'web', label: 'Web page', player: 'player-web', heading: 'a web page' },
  { kind: 'windows', label: 'Windows program', player: 'player-windows',
    heading: 'a Windows program' },
  { kind: 'show', label: 'libretro content', player: null, libretro: true,
    heading: 'content for the libretro core (the .show)' },
];
