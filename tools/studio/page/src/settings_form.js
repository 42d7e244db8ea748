// show.toml as a form, made from the module's settings table (mode13_settings: the same rows as
// README.md's table): a field for each key with its choices, range and help; editing a field
// rewrites that setting's line in the text, and a change of the text fills the fields again.
// Settings that take lists or tables, and the repeated tables, are edited as their TOML.

import { scanToml, setTomlValue, tomlString, valueText } from './toml_lines.js';

// README's Markdown of a cell as plain text.
function plain(markdown) {
  return markdown.replace(/\[([^\]]*)\]\([^)]*\)/g, '$1').replace(/`/g, '').replace(/\*\*/g, '');
}

// The TOML value a field's text stands for (null: not set), by the key's kind.
function tomlValue(kind, text) {
  const t = text.trim();
  if (t === '') return null;
  switch (kind) {
    case 'file': case 'text': case 'colour': return tomlString(text);
    case 'choice': return /^-?\d+$/.test(t) ? t : tomlString(t);
    default: return t;
  }
}

export class SettingsForm {
  // `sections`: which sections it shows ('' the top level); onEdit(text) with show.toml's new
  // text when the author changes a field; `prefix` starts the ids of its fields
  // (PREFIX-SECTION-KEY, 'top' the top level's section).
  constructor(parent, settings, sections, onEdit, prefix = 'setting') {
    this.parent = parent;
    this.prefix = prefix;
    this.onEdit = onEdit;
    this.fields = [];  // { section, key, kind, input, said }
    this.text = '';
    let heading = null;
    for (const row of settings.filter(r => sections.includes(r.section))) {
      const title = row.section === '' ? 'show.toml' : row.repeated ? `[[${row.section}]]` : `[${row.section}]`;
      if (title !== heading) {
        heading = title;
        const h = document.createElement('h3');
        h.textContent = title;
        parent.append(h);
      }
      if (row.repeated) {
        const note = document.createElement('p');
        note.className = 'raw';
        note.textContent = `${plain(row.setting)}: ${plain(row.meaning)} (each such table is edited in the text)`;
        parent.append(note);
        continue;
      }
      for (const key of row.keys) this.addField(row, key);
    }
  }

  addField(row, key) {
    const label = document.createElement('label');
    label.textContent = key.name;
    const field = document.createElement('div');
    field.className = 'field';
    let input;
    const values = key.kind === 'choice' || key.kind === 'numbers' ? key.choices : null;
    if (values || key.kind === 'flag') {
      input = document.createElement('select');
      const options = [['', '(not set)']];
      if (key.kind === 'flag') options.push(['true', 'true'], ['false', 'false']);
      else for (const c of values) options.push([key.kind === 'numbers' ? String(c.value) : c.name, key.kind === 'numbers' ? String(c.value) : c.name]);
      for (const [value, text] of options) {
        const o = document.createElement('option');
        o.value = value;
        o.textContent = text;
        input.append(o);
      }
    } else {
      input = document.createElement('input');
      input.type = key.kind === 'integer' ? 'number' : 'text';
      if (key.min !== undefined) input.min = key.min;
      if (key.max !== undefined) input.max = key.max;
      input.spellcheck = false;
      if (!['file', 'text', 'colour', 'integer'].includes(key.kind)) input.placeholder = 'TOML, as in the text';
    }
    const id = `${this.prefix}-${row.section || 'top'}-${key.name}`.replace(/[^A-Za-z0-9_-]/g, '_');
    input.id = id;
    input.dataset.section = row.section;
    input.dataset.key = key.name;
    label.htmlFor = id;
    const help = document.createElement('span');
    help.className = 'help';
    help.textContent = `${plain(row.takes)} — ${plain(row.meaning)}`;
    const said = document.createElement('span');
    said.className = 'said';
    field.append(input, said, help);
    this.parent.append(label, field);
    const entry = { section: row.section, key: key.name, kind: key.kind, input, said, label };
    this.fields.push(entry);
    input.addEventListener(input.tagName === 'SELECT' ? 'change' : 'input', () => this.edited(entry));
  }

  edited(entry) {
    const value = entry.kind === 'flag' || entry.kind === 'numbers'
      ? (entry.input.value === '' ? null : entry.input.value)
      : tomlValue(entry.kind, entry.input.value);
    this.text = setTomlValue(this.text, entry.section, entry.key, value);
    this.onEdit(this.text);
  }

  // Fills the fields from show.toml's text, and puts check's diagnostics of its lines under the
  // fields of those lines.
  update(text, diagnostics = []) {
    this.text = text;
    const keys = scanToml(text).keys.filter(k => !k.repeated);
    for (const f of this.fields) {
      const found = keys.find(k => k.section === f.section && k.key === f.key);
      const value = found ? valueText(found.value) : '';
      if (document.activeElement !== f.input) {
        if (f.input.tagName === 'SELECT' && found &&
            ![...f.input.options].some(o => o.value === value)) {
          const o = document.createElement('option');  // a value the choices do not name
          o.value = value;
          o.textContent = value;
          f.input.append(o);
        }
        f.input.value = value;
      }
      const lines = found ? diagnostics.filter(d => d.line >= found.first + 1 && d.line <= found.last + 1) : [];
      f.said.textContent = lines.map(d => d.text.split('\n')[0]).join('\n');
      f.said.className = 'said ' + (lines.some(d => d.severity === 'error') ? 'error' : lines.length ? 'warning' : '');
    }
  }
}
