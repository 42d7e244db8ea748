#include "authoring/diagnostics.hpp"

#include "content/utf8.hpp"

namespace mode13::authoring {

void Diagnostics::error(Place place, std::string message, std::string note) {
  list_.push_back({Severity::error, std::move(place), std::move(message), std::move(note)});
  ++errors_;
}

void Diagnostics::warning(Place place, std::string message, std::string note) {
  list_.push_back({Severity::warning, std::move(place), std::move(message), std::move(note)});
}

void Diagnostics::keep_text(const std::string& file, std::string text) {
  texts_[file] = std::move(text);
}

std::string Diagnostics::one_line(const Diagnostic& d) {
  std::string out = d.place.file;
  if (d.place.line > 0) {
    out += ':';
    out += std::to_string(d.place.line);
    if (d.place.column > 0) {
      out += ':';
      out += std::to_string(d.place.column);
    }
  }
  out += d.severity == Severity::error ? ": error: " : ": warning: ";
  out += d.message;
  if (!d.note.empty()) {
    out += " (";
    out += d.note;
    out += ')';
  }
  return out;
}

std::string Diagnostics::with_caret(const Diagnostic& d) const {
  std::string out = one_line(d);
  out += '\n';
  const auto text = texts_.find(d.place.file);
  if (d.place.line <= 0 || text == texts_.end()) return out;
  std::string_view rest = text->second;
  for (int line = 1; line < d.place.line; ++line) {
    const auto nl = rest.find('\n');
    if (nl == std::string_view::npos) return out;
    rest.remove_prefix(nl + 1);
  }
  std::string_view line = rest.substr(0, rest.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  out += "  ";
  out += line;
  out += "\n  ";
  // The caret's indent copies the tabs of the line, so that it stands under the character.
  std::size_t pos = 0;
  for (int column = 1; column < d.place.column && pos < line.size(); ++column) {
    const std::size_t start = pos;
    if (!next_code_point(line, pos)) pos = start + 1;
    out += line[start] == '\t' ? '\t' : ' ';
  }
  out += "^\n";
  return out;
}

Place place_at_offset(const std::string& file, std::string_view text, std::size_t offset) {
  Place place{file, 1, 1};
  std::size_t pos = 0;
  while (pos < offset && pos < text.size()) {
    if (text[pos] == '\n') {
      ++place.line;
      place.column = 1;
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    if (!next_code_point(text, pos)) pos = start + 1;
    ++place.column;
  }
  return place;
}

}  // namespace mode13::authoring
