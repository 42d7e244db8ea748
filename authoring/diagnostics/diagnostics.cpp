#include "authoring/diagnostics/diagnostics.hpp"

#include <algorithm>
#include <vector>

#include "content/utf8.hpp"

namespace mode13::authoring {

std::string count_of(std::size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

namespace {

// A UTF-8 continuation byte: a cut must not fall before one.
bool continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The text's start and end around "..." when it is longer than kMostMessageBytes, each cut on a
// character's boundary.
void bound(std::string& text) {
  if (text.size() <= kMostMessageBytes) return;
  constexpr std::size_t kKeptEnd = kMostMessageBytes / 4;
  std::size_t head = kMostMessageBytes - kKeptEnd - 3;
  while (head > 0 && continues(text[head])) --head;
  std::size_t tail = text.size() - kKeptEnd;
  while (tail < text.size() && continues(text[tail])) ++tail;
  text = text.substr(0, head) + "..." + text.substr(tail);
}

}  // namespace

void Diagnostics::add(Severity severity, Place place, std::string message, std::string note) {
  const bool error = severity == Severity::error;
  ++(error ? errors_ : warnings_);
  int& listed = error ? listed_[place.file].errors : listed_[place.file].warnings;
  if (listed > kMostListedPerFile) return;
  if (listed++ == kMostListedPerFile) {
    message = std::string("more ") + (error ? "errors" : "warnings") +
              " follow in this file; only the first " + std::to_string(kMostListedPerFile) +
              " are listed";
    note.clear();
  }
  bound(message);
  bound(note);
  list_.push_back({severity, std::move(place), std::move(message), std::move(note)});
}

void Diagnostics::error(Place place, std::string message, std::string note) {
  add(Severity::error, std::move(place), std::move(message), std::move(note));
}

void Diagnostics::warning(Place place, std::string message, std::string note) {
  add(Severity::warning, std::move(place), std::move(message), std::move(note));
}

bool Diagnostics::file_full(const std::string& file) const {
  const auto listed = listed_.find(file);
  return listed != listed_.end() && listed->second.errors > kMostListedPerFile;
}

void Diagnostics::info(Place place, std::string message) {
  infos_.push_back({Severity::info, std::move(place), std::move(message), {}});
}

std::vector<Diagnostic> Diagnostics::in_file_order() const {
  std::vector<std::string> files = file_order_;
  for (const Diagnostic& d : list_)
    if (std::find(files.begin(), files.end(), d.place.file) == files.end())
      files.push_back(d.place.file);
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
  // Where each character starts; a malformed UTF-8 sequence counts as one, as the readers count.
  // The characters past the caret's half of the window are not needed: a line that goes on beyond
  // them is cut there, however long it is.
  const std::size_t needed = static_cast<std::size_t>(
      std::max(d.place.column - 1 + kMostShownColumns / 2, kMostShownColumns) + 1);
  std::vector<std::size_t> starts;
  starts.reserve(std::min(needed, line.size()));
  for (std::size_t pos = 0; pos < line.size() && starts.size() < needed;) {
    starts.push_back(pos);
    const std::size_t start = pos;
    if (!next_code_point(line, pos)) pos = start + malformed_length(line, start);
  }
  const int length = static_cast<int>(starts.size());
  const int caret = std::clamp(d.place.column, 1, length + 1) - 1;  // characters before it
  int first = 0, end = length;
  if (length > kMostShownColumns) {
    first = std::clamp(caret - kMostShownColumns / 2, 0, length - kMostShownColumns);
    end = first + kMostShownColumns;
  }
  const auto byte_at = [&](int c) { return c < length ? starts[c] : line.size(); };
  const std::string_view cut = "...";
  out += "  ";
  if (first > 0) out += cut;
  // Bytes that are no character, and control characters, are shown as U+FFFD: the line goes to a
  // terminal.
  for (int c = first; c < end; ++c) {
    std::size_t pos = starts[c];
    const auto cp = next_code_point(line, pos);
    if (!cp || (*cp < 0x20 && *cp != '\t') || *cp == 0x7F)
      out += "\xEF\xBF\xBD";
    else
      out += line.substr(starts[c], byte_at(c + 1) - starts[c]);
  }
  if (end < length) out += cut;
  out += "\n  ";
  if (first > 0) out.append(cut.size(), ' ');
  // The caret's indent copies the tabs of the line, so that it stands under the character.
  for (int c = first; c < caret && c < end; ++c) out += line[starts[c]] == '\t' ? '\t' : ' ';
  out += "^\n";
  return out;
}

}  // namespace mode13::authoring
