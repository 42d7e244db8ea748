// The studio's text editors: CodeMirror 6, with line numbers, the script's commands, MML and TOML
// highlighted, and `mode13 check`'s diagnostics under the lines they concern, in check's own words.

import { EditorState, StateEffect, StateField } from '@codemirror/state';
import {
  Decoration, EditorView, WidgetType, drawSelection, highlightActiveLine,
  highlightActiveLineGutter, highlightSpecialChars, keymap, lineNumbers,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { HighlightStyle, StreamLanguage, bracketMatching, syntaxHighlighting } from '@codemirror/language';
import { highlightSelectionMatches, searchKeymap } from '@codemirror/search';
import { toml } from '@codemirror/legacy-modes/mode/toml';
import { tags } from '@lezer/highlight';

// The script: text, with commands in brackets ([Tc,250], [M,1], [END]) standing out, their
// names, numbers and separators each in their own colour.
const scriptLanguage = StreamLanguage.define({
  name: 'mode13-script',
  startState: () => ({ command: false }),
  token(stream, state) {
    if (!state.command) {
      if (stream.match('[END]')) return 'keyword';
      if (stream.match(/^\[[A-Za-z]{1,2}/)) {
        state.command = true;
        return 'keyword';
      }
      if (stream.next() === '[') return 'invalid';
      while (!stream.eol() && stream.peek() !== '[') stream.next();
      return null;
    }
    if (stream.eat(']')) {
      state.command = false;
      return 'keyword';
    }
    if (stream.eat(',')) return 'punctuation';
    if (stream.match(/^\d+/)) return 'number';
    stream.next();
    return 'invalid';
  },
});

// Music Macro Language: notes, the commands that take a number, and comments from '.
const mmlLanguage = StreamLanguage.define({
  name: 'mode13-mml',
  token(stream) {
    if (stream.eatSpace()) return null;
    if (stream.eat("'")) {
      stream.skipToEnd();
      return 'comment';
    }
    if (stream.match(/^[A-Ga-g][#+-]?/)) return 'variableName';
    if (stream.match(/^(M[NLSFB]|MA|[NPOLTnpoltm])/i)) return 'keyword';
    if (stream.match(/^\d+/)) return 'number';
    if (stream.match(/^[<>.]/)) return 'operator';
    stream.next();
    return 'invalid';
  },
});

const highlight = HighlightStyle.define([
  { tag: tags.keyword, color: '#6cb6ff', fontWeight: 'bold' },
  { tag: tags.number, color: '#f0a860' },
  { tag: tags.punctuation, color: '#8b8fa6' },
  { tag: tags.comment, color: '#7a7f99', fontStyle: 'italic' },
  { tag: tags.string, color: '#a5d6a7' },
  { tag: tags.variableName, color: '#e6e6e6' },
  { tag: tags.operator, color: '#c49cff' },
  { tag: tags.bool, color: '#f0a860' },
  { tag: tags.heading, color: '#c49cff', fontWeight: 'bold' },
  { tag: tags.propertyName, color: '#80cbc4' },
  { tag: tags.invalid, color: '#ff6b6b' },
]);

const theme = EditorView.theme({
  '&': { backgroundColor: '#111218', color: '#d8dae5', fontSize: '13px' },
  '.cm-content': { fontFamily: 'ui-monospace, monospace', caretColor: '#fff' },
  '.cm-gutters': { backgroundColor: '#181a22', color: '#6b6f86', border: 'none' },
  '.cm-activeLine': { backgroundColor: '#1b1d27' },
  '.cm-activeLineGutter': { backgroundColor: '#232633' },
  '&.cm-focused .cm-selectionBackground, .cm-selectionBackground': { backgroundColor: '#2f3f63 !important' },
  '&.cm-focused .cm-cursor': { borderLeftColor: '#fff' },
}, { dark: true });

// Check's diagnostics of one file: a line of check's text under each line it concerns (a file's
// own diagnostics above its first line), a wavy mark at the place.
const setDiagnostics = StateEffect.define();

class SaidWidget extends WidgetType {
  constructor(text, severity) {
    super();
    this.text = text;
    this.severity = severity;
  }
  eq(other) { return other.text === this.text && other.severity === this.severity; }
  toDOM() {
    const div = document.createElement('div');
    div.className = `cm-m13-said ${this.severity}`;
    div.textContent = this.text;
    return div;
  }
  ignoreEvent() { return false; }
}

function decorationsFor(doc, diagnostics) {
  const ranges = [];
  const byLine = new Map();
  for (const d of diagnostics) {
    if (d.severity !== 'error' && d.severity !== 'warning') continue;
    const line = Math.min(Math.max(d.line, 0), doc.lines);
    if (!byLine.has(line)) byLine.set(line, []);
    byLine.get(line).push(d);
    if (d.line >= 1 && d.line <= doc.lines) {
      const l = doc.line(d.line);
      const from = Math.min(l.from + Math.max(d.column - 1, 0), l.to);
      const word = /^[^\s,\]]*/.exec(l.text.slice(from - l.from))[0].length;
      const to = Math.min(Math.max(from + word, from + 1), l.to);
      if (to > from)
        ranges.push(Decoration.mark({ class: `cm-m13-mark-${d.severity}` }).range(from, to));
    }
  }
  for (const [line, list] of byLine) {
    const text = list.map(d => d.text.split('\n')[0]).join('\n');
    const severity = list.some(d => d.severity === 'error') ? 'error' : 'warning';
    const widget = new SaidWidget(text, severity);
    if (line === 0) ranges.push(Decoration.widget({ widget, block: true, side: -1 }).range(0));
    else ranges.push(Decoration.widget({ widget, block: true, side: 1 }).range(doc.line(line).to));
  }
  return Decoration.set(ranges, true);
}

const diagnosticsField = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    value = value.map(tr.changes);
    for (const e of tr.effects) if (e.is(setDiagnostics)) value = decorationsFor(tr.state.doc, e.value);
    return value;
  },
  provide: field => EditorView.decorations.from(field),
});

const languages = { script: scriptLanguage, mml: mmlLanguage, toml: StreamLanguage.define(toml) };

// A text editor in `parent` for `language` (script, mml or toml); onChange(text) after each
// change the author makes.
export class TextEditor {
  constructor(parent, language, onChange) {
    this.onChange = onChange;
    this.settingText = false;
    this.view = new EditorView({
      parent,
      state: EditorState.create({ doc: '', extensions: this.extensions(language) }),
    });
  }

  extensions(language) {
    return [
      lineNumbers(), highlightActiveLineGutter(), highlightSpecialChars(), history(),
      drawSelection(), highlightActiveLine(), bracketMatching(), highlightSelectionMatches(),
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, indentWithTab]),
      languages[language], syntaxHighlighting(highlight), theme, diagnosticsField,
      EditorView.lineWrapping,
      EditorView.updateListener.of(update => {
        if (update.docChanged && !this.settingText) this.onChange(update.state.doc.toString());
      }),
    ];
  }

  get text() { return this.view.state.doc.toString(); }

  // Puts `text` in the editor, unless it holds it already; the author's place is kept where it
  // can be.
  setText(text) {
    if (text === this.text) return;
    this.settingText = true;
    try {
      const head = Math.min(this.view.state.selection.main.head, text.length);
      this.view.dispatch({ changes: { from: 0, to: this.view.state.doc.length, insert: text },
        selection: { anchor: head } });
    } finally {
      this.settingText = false;
    }
  }

  setDiagnostics(list) { this.view.dispatch({ effects: setDiagnostics.of(list) }); }

  goTo(line, column) {
    const doc = this.view.state.doc;
    const l = doc.line(Math.min(Math.max(line, 1), doc.lines));
    const at = Math.min(l.from + Math.max(column - 1, 0), l.to);
    this.view.dispatch({ selection: { anchor: at }, scrollIntoView: true });
    this.view.focus();
  }

  // The diagnostics' lines as they stand in the editor, for the tests.
  shownDiagnostics() {
    return [...this.view.dom.querySelectorAll('.cm-m13-said')].map(div => {
      const pos = this.view.posAtDOM(div);
      return { line: this.view.state.doc.lineAt(pos).number, text: div.textContent,
        severity: div.classList.contains('error') ? 'error' : 'warning' };
    });
  }
}
