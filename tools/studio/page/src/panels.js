// The studio's panels beside the editors: the picture as the show will have it (the importer's
// settings, the result, its palette with the reserved and cycling entries shown, the import's
// report), the tune (an MML text in an editor, or a MIDI file's tracks, channels and voice with
// what check says of it) and the fonts.

import { scanToml, valueText } from './toml_lines.js';

function element(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  Object.assign(e, props);
  e.append(...children);
  return e;
}

// Entries in runs [[first, last], ...], a run that wraps past 255 included.
function entriesOf(runs) {
  const set = new Set();
  for (const [first, last] of runs) {
    for (let i = first; ; i = (i + 1) & 255) {
      set.add(i);
      if (i === last) break;
    }
  }
  return set;
}

export function drawPicture(canvas, paletteBox, report, picture) {
  const context = canvas.getContext('2d');
  const pixels = picture.fileBytes && picture.fileBytes.pixels;
  const palette = picture.fileBytes && picture.fileBytes.palette;
  paletteBox.replaceChildren();
  if (!picture.ok || !pixels || !palette) {
    context.clearRect(0, 0, canvas.width, canvas.height);
    report.textContent = picture.error || 'The show has no picture that can be read: see the ' +
      'diagnostics.';
    return;
  }
  const level = v => Math.round(v * 255 / 63);
  const image = context.createImageData(320, 200);
  for (let i = 0; i < 64000; ++i) {
    const c = 3 * pixels[i];
    image.data.set([level(palette[c]), level(palette[c + 1]), level(palette[c + 2]), 255], 4 * i);
  }
  context.putImageData(image, 0, 0);
  const options = picture.options || { reserved: [], cycled: [] };
  const reserved = entriesOf(options.reserved);
  const cycled = entriesOf(options.cycled);
  const cycling = entriesOf((picture.cycling || []).map(c => [c.first, c.last]));
  for (let i = 0; i < 256; ++i) {
    const swatch = element('div', {
      title: `${i}: #${[0, 1, 2].map(k => level(palette[3 * i + k]).toString(16).padStart(2, '0')).join('')}` +
        (reserved.has(i) ? ', reserved' : '') + (cycled.has(i) ? ', kept from the picture' : '') +
        (cycling.has(i) ? ', cycling' : ''),
    });
    swatch.style.background = `rgb(${level(palette[3 * i])},${level(palette[3 * i + 1])},${level(palette[3 * i + 2])})`;
    if (reserved.has(i)) swatch.classList.add('reserved');
    if (cycled.has(i)) swatch.classList.add('cycled');
    if (cycling.has(i)) swatch.classList.add('cycling');
    swatch.dataset.entry = i;
    paletteBox.append(swatch);
  }
  const r = picture.report;
  const lines = [];
  if (r) {
    lines.push(r.note);
    lines.push(`${r.colours} colours of the picture's own, ${r.reserved} entries reserved, ` +
      `${r.cycling} cycling; fit ${r.fit}, focus ${r.focus}, dither ${r.dither}`);
  }
  for (const c of picture.cycling || []) lines.push(`cycling slot ${c.slot}: entries ${c.first}-${c.last}`);
  report.textContent = lines.join('\n');
}

// The tune's panel for a MIDI file: its tracks and their channels, each a button that chooses it
// for the tune (onChoose('track', number) or onChoose('channel', channel)), the [tune] settings'
// form and what check says of the file.
export function drawMidi(box, midi, path, formBox, onChoose) {
  box.replaceChildren();
  box.append(element('h3', { textContent: path }));
  if (!midi.ok) {
    box.append(element('p', { className: 'note', textContent: (midi.diagnostics || []).map(d => d.text).join('') || midi.error || '' }));
    box.append(formBox);
    return;
  }
  const table = element('table', { className: 'list' });
  table.append(element('tr', {}, element('th', { textContent: 'track' }), element('th', { textContent: 'name' }),
    element('th', { textContent: 'notes' }), element('th', { textContent: 'channels (notes)' })));
  const choice = (text, title, key, value) => {
    const button = element('button', { textContent: text, title });
    button.dataset.choose = `${key}-${value}`;
    button.addEventListener('click', () => onChoose(key, value));
    return button;
  };
  for (const t of midi.tracks) {
    const channels = element('td');
    for (const c of t.channels)
      channels.append(choice(`${c.channel} (${c.notes})`, `the tune from channel ${c.channel}`, 'channel', c.channel), ' ');
    table.append(element('tr', {},
      element('td', {}, choice(String(t.number), `the tune from track ${t.number}`, 'track', t.number)),
      element('td', { textContent: t.name }), element('td', { textContent: String(t.notes) }),
      channels));
  }
  box.append(element('p', { textContent: `A Standard MIDI File of format ${midi.format}; the voices: ${midi.voices.join(', ')}.` }));
  box.append(table, formBox);
  const said = [...(midi.diagnostics || []), ...(midi.infos || [])].map(d => d.text).join('');
  box.append(element('p', { className: 'note', id: 'midi-said', textContent: said }));
}

// The fonts of [fonts]: each slot's file, with a button to take it out.
export function drawFonts(box, tomlText, slots, onRemove) {
  box.replaceChildren();
  const keys = scanToml(tomlText).keys.filter(k => k.section === 'fonts' && !k.repeated);
  const table = element('table', { className: 'list' });
  table.append(element('tr', {}, element('th', { textContent: 'font' }), element('th', { textContent: 'file' }), element('th')));
  for (const slot of slots) {
    const found = keys.find(k => k.key === slot);
    const remove = element('button', { textContent: 'Take out', disabled: !found });
    remove.addEventListener('click', () => onRemove(slot, found ? valueText(found.value) : null));
    table.append(element('tr', {}, element('td', { textContent: slot }),
      element('td', { textContent: found ? valueText(found.value) : '(the adapter\'s own)' }), element('td', {}, remove)));
  }
  box.append(table);
}
