/*
 * Gathers errors and warnings in one list and infos in another, then orders and formats them as
 * text. Errors are also counted as they arrive. The sorted view is a copy, so the list itself
 * stays in the order of reporting. The caret form extends the one-line form and needs the file's
 * content, which must have been kept under the same name that the diagnostic's place carries.
 */
#include "authoring/diagnostics.hpp"

#include <algorithm>

#include "content/utf8.hpp"

namespace mode13::authoring {

std::string count_of(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

void Diagnostics::error(Place place, std::string message, std::string note) {
  list_.push_back({Severity::error, std::move(place), std::move(message), std::move(note)});
  ++errors_;
}

void Diagnostics::warning(Place place, std::string message, std::string note) {
  list_.push_back({Severity::warning, std::move(place), std::move(message), std::move(note)});
}

void Diagnostics::info(Place place, std::string message) {
  infos_.push_back({Severity::info, std::move(place), std::move(message), {}});
}

std::vector<Diagnostic> Diagnostics::in_file_order() const {
  std::vector<std::string> files;
  for (const Diagnostic& d : list_)
    if (std::find(files.begin(), files.end(), d.place.file) == files.end())
      files.push_back(d.place.file);
  // A file's rank is its index in order of first report: reports in b, a, b give b rank 0 and a
  // rank 1, so both of b's come before a's.
  const auto rank = [&](const Diagnostic& d) {
    return std::find(files.begin(), files.end(), d.place.file) - files.begin();
  };
  std::vector<Diagnostic> sorted = list_;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic& a, const Diagnostic& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.place.line != b.place.line) return a.place.line < b.place.line;
    return a.place.column < b.place.column;
  });
  return sorted;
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
  out += d.severity == Severity::error     ? ": error: "
         : d.severity == Severity::warning ? ": warning: "
                                           : ": info: ";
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
  // The caret's indent copies the tabs of the line, so that it stands under the character; a
  // malformed UTF-8 sequence counts as one column, as the readers count it.
  std::size_t pos = 0;
  // For column 3 of a line "\tab" this copies the tab and adds one space, which puts the caret
  // under 'b'. A column past the end leaves the caret just after the last character.
  for (int column = 1; column < d.place.column && pos < line.size(); ++column) {
    const std::size_t start = pos;
    if (!next_code_point(line, pos)) pos = start + malformed_length(line, start);
    out += line[start] == '\t' ? '\t' : ' ';
  }
  out += "^\n";
  return out;
}

}  // namespace mode13::authoring
