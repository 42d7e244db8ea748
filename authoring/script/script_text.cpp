#include "authoring/script/script_text.hpp"

#include <algorithm>
#include <cstdio>

#include "content/cp437.hpp"
#include "content/show_content.hpp"
#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

constexpr std::string_view kEndMarker = "[END]";
constexpr char32_t kByteOrderMark = 0xFEFF;
// A character of a line that stands for an invalid UTF-8 sequence, reported already: beyond
// Unicode, so that no text holds it.
constexpr char32_t kMalformed = 0x110000;
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool is_blank(char32_t c) {
  return c == ' ' || c == '\t';
}

// True when `line` is one or more command groups written directly one after the other, with at
// most blanks before and after: "[", a capital letter, anything but "[" and "]", then "]".
bool is_command_line(std::u32string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
  if (line.empty()) return false;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '[' || i + 1 >= line.size() || line[i + 1] < 'A' || line[i + 1] > 'Z')
      return false;
    i += 2;
    while (i < line.size() && line[i] != ']') {
      if (line[i] == '[') return false;
      ++i;
    }
    if (i == line.size()) return false;
    ++i;  // past "]"
  }
  return true;
}

struct SourceLine {
  int number = 0;
  std::u32string chars;
  std::vector<int> columns;  // column of each character
  int end_column = 1;        // the column just after the last character
};

std::string code_point_label(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Splits the text into lines of code points. Malformed UTF-8 is reported and left out.
std::vector<SourceLine> split_lines(std::string_view text, const std::string& shown_name,
                                    Diagnostics& diagnostics) {
  std::vector<SourceLine> lines;
  SourceLine current;
  current.number = 1;
  std::size_t pos = 0;
  int column = 1;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const auto cp = next_code_point(text, pos);
    if (!cp) {
      // A file that is no text at all (a binary file named by mistake) is reported only as far
      // as its errors are listed.
      if (!diagnostics.file_full(shown_name))
        diagnostics.error({shown_name, current.number, column}, "invalid UTF-8",
                          "the script is read as UTF-8 text");
      pos = start + malformed_length(text, start);
      current.chars.push_back(kMalformed);
      current.columns.push_back(column++);
      continue;
    }
    if (*cp == kByteOrderMark && start == 0) continue;
    if (*cp == '\n' || (*cp == '\r' && pos < text.size() && text[pos] == '\n')) {
      if (*cp == '\r') ++pos;
      current.end_column = column;
      lines.push_back(std::move(current));
      current = SourceLine();
      current.number = static_cast<int>(lines.size()) + 1;
      column = 1;
      continue;
    }
    current.chars.push_back(*cp);
    current.columns.push_back(column++);
  }
  if (!current.chars.empty()) {
    current.end_column = column;
    lines.push_back(std::move(current));
  }
  return lines;
}

}  // namespace

std::optional<std::size_t> find_end_marker(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (std::size_t at = text.find(kEndMarker); at != std::string_view::npos;
       at = text.find(kEndMarker, at + 1)) {
    std::size_t brackets = 0;
    while (brackets < at && text[at - 1 - brackets] == '[') ++brackets;
    if (brackets % 2 == 0) return at;
  }
  return std::nullopt;
}

bool script_from_text(std::string_view text, const std::string& shown_name, ScriptBytes& out,
                      Diagnostics& diagnostics) {
  const int errors_before = diagnostics.error_count();
  const std::vector<SourceLine> lines = split_lines(text, shown_name, diagnostics);
  out = ScriptBytes{};

  const auto emit = [&](const SourceLine& line, char32_t c, int column) {
    const auto byte = c == kMalformed ? std::nullopt : unicode_to_cp437(c);
    if (!byte) {
      out.stand_ins[out.bytes.size()] = c == kMalformed ? kReplacementCharacter : c;
      out.bytes.push_back(kPlaceholder);
      out.from.push_back({line.number, column});
    }
    if (!byte && (c == kMalformed || diagnostics.file_full(shown_name))) return;
    if (!byte) {
      std::string shown;
      append_utf8(shown, c);
      diagnostics.error(
          {shown_name, line.number, column},
          (c < 0x20 ? code_point_label(c) : "'" + shown + "' (" + code_point_label(c) + ")") +
              " has no code page 437 form",
          c == '\t' ? "write spaces instead of tabs" : "");
      return;
    }
    out.bytes.push_back(*byte);
    out.from.push_back({line.number, column});
  };

  // Index of the last line of text: text lines before it are followed by a joining space.
  std::vector<bool> command_line(lines.size());
  std::size_t last_text = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    command_line[i] = is_command_line(lines[i].chars);
    if (!command_line[i]) last_text = i;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    std::size_t first = 0, end = line.chars.size();
    if (command_line[i]) {
      while (is_blank(line.chars[first])) ++first;
      while (is_blank(line.chars[end - 1])) --end;
    }
    for (std::size_t k = first; k < end; ++k) emit(line, line.chars[k], line.columns[k]);
    if (!command_line[i] && last_text != lines.size() && i < last_text)
      emit(line, ' ', line.end_column);
  }

  const TextPosition end_of_text = lines.empty()
                                       ? TextPosition{1, 1}
                                       : TextPosition{lines.back().number, lines.back().end_column};
  if (!find_end_marker(out.bytes)) {
    for (char c : kEndMarker) {
      out.bytes.push_back(static_cast<std::uint8_t>(c));
      out.from.push_back(end_of_text);
    }
    out.end_marker_added = true;
  }
  if (out.bytes.size() > kScriptSize) {
    const TextPosition at = out.from[kScriptSize];
    const bool only_marker =
        out.end_marker_added && out.bytes.size() - kEndMarker.size() <= kScriptSize;
    diagnostics.error(
        {shown_name, at.line, at.column},
        only_marker ? "no room left for the end marker [END] that follows the text"
                    : "the script does not fit: it needs " + std::to_string(out.bytes.size()) +
                          " bytes, and the script area holds " + std::to_string(kScriptSize),
        "this is the first character beyond the area");
  }
  return diagnostics.error_count() == errors_before;
}

std::string script_to_text(std::span<const std::uint8_t> bytes, std::size_t wrap_columns) {
  std::u32string chars;
  for (std::uint8_t b : bytes) chars.push_back(cp437_to_unicode[b]);

  // Breaks replace single spaces between two other characters. A line is closed only when it is
  // not a command-only line, so that every break turns back into exactly the space it replaced.
  std::vector<std::size_t> breaks;
  std::size_t line_start = 0;
  if (wrap_columns > 0) {
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
      if (chars[i] != ' ' || chars[i - 1] == ' ' || chars[i + 1] == ' ') continue;
      if (i - line_start < wrap_columns) continue;
      const std::u32string_view line(chars.data() + line_start, i - line_start);
      if (is_command_line(line)) continue;
      breaks.push_back(i);
      line_start = i + 1;
    }
    if (!breaks.empty() && is_command_line(std::u32string_view(chars).substr(line_start)))
      breaks.pop_back();
  }
  // A text that is one command-only line keeps none of its blanks, so blanks around its commands
  // stand on lines of their own: text lines at the start and the end, joined to it by nothing
  // (the space that joins the first to the last is the first's last blank).
  if (breaks.empty() && is_command_line(chars)) {
    std::size_t first = 0, end = chars.size();
    while (is_blank(chars[first])) ++first;
    while (is_blank(chars[end - 1])) --end;
    if (first > 0 || end < chars.size()) {
      const std::size_t leading = end < chars.size() && first > 0 ? first - 1 : first;
      std::string text;
      if (first > 0) text.append(leading, ' ').append(1, '\n');
      for (std::size_t i = first; i < end; ++i) append_utf8(text, chars[i]);
      text += '\n';
      if (end < chars.size()) text.append(chars.size() - end, ' ').append(1, '\n');
      return text;
    }
  }
  std::string text;
  std::size_t next_break = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (next_break < breaks.size() && breaks[next_break] == i) {
      text += '\n';
      ++next_break;
    } else {
      append_utf8(text, chars[i]);
    }
  }
  if (!text.empty()) text += '\n';
  return text;
}

}  // namespace mode13::authoring
