// Where show.toml's settings stand in its text, so that the settings form can show each value and
// rewrite the one line of a setting. This only finds lines (tables, keys, where each value ends);
// what the settings mean, and every error in them, comes from the module's check.

// The end of a value that starts at `at` on line `row`: its last line and the column after it,
// following strings, arrays and inline tables over lines, up to a comment.
function valueEnd(lines, row, at) {
  let depth = 0;
  let quote = null;  // '"', "'", '"""' or "'''"
  for (let r = row; r < lines.length; ++r) {
    const line = lines[r];
    let i = r === row ? at : 0;
    while (i < line.length) {
      const c = line[i];
      if (quote) {
        if (quote.length === 3 && line.startsWith(quote, i)) { i += 3; quote = null; continue; }
        if (quote === '"' && c === '\\') { i += 2; continue; }
        if (quote.length === 3 && quote[0] === '"' && c === '\\') { i += 2; continue; }
        if (quote.length === 1 && c === quote) quote = null;
        ++i;
        continue;
      }
      if (line.startsWith('"""', i) || line.startsWith("'''", i)) { quote = line.substr(i, 3); i += 3; continue; }
      if (c === '"' || c === "'") { quote = c; ++i; continue; }
      if (c === '#') break;
      if (c === '[' || c === '{') ++depth;
      if (c === ']' || c === '}') --depth;
      ++i;
    }
    if (!quote && depth <= 0) {
      // Where the value's own text ends on its last line: before a comment and blanks.
      let end = r === row ? at : 0;
      let q = null;
      for (let i = end; i < line.length; ++i) {
        const c = line[i];
        if (!q && c === '#') break;
        if (q && c === '\\' && q === '"') ++i;
        else if (q && c === q) q = null;
        else if (!q && (c === '"' || c === "'")) q = c;
        if (c !== ' ' && c !== '\t') end = Math.min(i + 1, line.length);
      }
      return { row: r, column: end };
    }
  }
  return { row: lines.length - 1, column: lines[lines.length - 1].length };
}

// Every key of show.toml as it stands: { section ('' the top level; 'picture.cycle' for
// [[picture.cycle]]), repeated, index (which of a repeated section's tables), key, first and
// last line (counted from 0), the value's text } and the tables, with the line of each header.
export function scanToml(text) {
  const lines = text.split('\n');
  const keys = [];
  const tables = [{ section: '', repeated: false, index: 0, header: -1, last: -1 }];
  let table = tables[0];
  const counts = new Map();
  for (let row = 0; row < lines.length; ++row) {
    const line = lines[row];
    const header = /^\s*(\[\[?)\s*([A-Za-z0-9_.\- ]+?)\s*\]\]?\s*(#.*)?$/.exec(line);
    if (header) {
      const section = header[2].replace(/\s+/g, '');
      const repeated = header[1] === '[[';
      const index = repeated ? (counts.get(section) || 0) : 0;
      if (repeated) counts.set(section, index + 1);
      table = { section, repeated, index, header: row, last: row };
      tables.push(table);
      continue;
    }
    const key = /^\s*([A-Za-z0-9_\-]+|"[^"]*")\s*=\s*/.exec(line);
    if (!key) continue;
    const name = key[1].replace(/^"|"$/g, '');
    const end = valueEnd(lines, row, key[0].length);
    const value = lines.slice(row, end.row + 1).join('\n').slice(key[0].length,
      key[0].length + (end.row === row ? end.column - key[0].length
        : lines.slice(row, end.row).join('\n').length - key[0].length + 1 + end.column));
    keys.push({ section: table.section, repeated: table.repeated, index: table.index, key: name,
      first: row, last: end.row, value });
    table.last = end.row;
    row = end.row;
  }
  return { lines, keys, tables };
}

// The value as a form shows it: a string's text, else the TOML as written.
export function valueText(value) {
  const basic = /^"((?:[^"\\]|\\.)*)"$/.exec(value);
  if (basic) return basic[1].replace(/\\u([0-9a-fA-F]{4})/g, (_, h) => String.fromCharCode(parseInt(h, 16)))
    .replace(/\\(.)/g, (_, c) => ({ n: '\n', t: '\t', r: '\r', b: '\b', f: '\f' }[c] ?? c));
  const literal = /^'([^']*)'$/.exec(value);
  if (literal) return literal[1];
  return value;
}

// A TOML basic string of `text`.
export function tomlString(text) {
  return '"' + text.replace(/[\\"]/g, c => '\\' + c).replace(/[\u0000-\u001f\u007f]/g,
    c => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0')) + '"';
}

// show.toml's text with `key` of `section` (a plain table) set to the TOML value `value`, or
// taken out when `value` is null. The setting's line is rewritten where it stands, keeping its
// comment; a new one goes after the table's last key, a new table at the end.
export function setTomlValue(text, section, key, value) {
  const scan = scanToml(text);
  const lines = scan.lines.slice();
  const found = scan.keys.find(k => k.section === section && !k.repeated && k.key === key);
  if (found) {
    if (value === null) {
      lines.splice(found.first, found.last - found.first + 1);
      return lines.join('\n');
    }
    const last = lines[found.last];
    const end = valueEnd(lines, found.first, lines[found.first].indexOf('=') + 1);
    const comment = last.slice(end.column);
    const indent = /^\s*/.exec(lines[found.first])[0];
    const keyText = /^\s*([^=]*?)\s*=/.exec(lines[found.first])[1];
    lines.splice(found.first, found.last - found.first + 1, `${indent}${keyText} = ${value}${comment}`);
    return lines.join('\n');
  }
  if (value === null) return text;
  const keyText = /^[A-Za-z0-9_\-]+$/.test(key) ? key : tomlString(key);
  const line = `${keyText} = ${value}`;
  const table = scan.tables.find(t => t.section === section && !t.repeated);
  if (table) {
    // After the table's last key, or right after its header (the top level: before the first
    // table, after its last key).
    let at = table.last >= 0 ? table.last + 1 : 0;
    if (section === '' && table.last < 0) {
      // No top-level key yet: after the comments that open the file.
      at = 0;
      while (at < lines.length && /^\s*(#.*)?$/.test(lines[at]) && lines[at].trim() !== '') ++at;
      if (at > 0 && at < lines.length && lines[at].trim() === '') ++at;
      if (at < lines.length && /^\s*\[/.test(lines[at])) {
        lines.splice(at, 0, line, '');
        return lines.join('\n');
      }
    }
    lines.splice(at, 0, line);
    return lines.join('\n');
  }
  const body = text.replace(/\n*$/, '');
  return `${body}${body ? '\n\n' : ''}[${section}]\n${line}\n`;
}
