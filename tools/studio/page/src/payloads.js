// The files the page carries: the studio's module and the players, each gzip-compressed and
// written as base64 into a <script type="application/octet-stream" id="payload-NAME"> block by
// make_page.js, and opened with the browser's own DecompressionStream when first asked for.

const opened = new Map();

export function hasPayload(name) {
  return document.getElementById('payload-' + name) !== null;
}

// The payload's bytes (a Uint8Array), decompressed once.
export function payload(name) {
  if (!opened.has(name)) opened.set(name, open(name));
  return opened.get(name);
}

async function open(name) {
  const block = document.getElementById('payload-' + name);
  if (!block) throw new Error(`this page carries no ${name}`);
  const text = atob(block.textContent.replace(/\s+/g, ''));
  const packed = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
  const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
