/*
 * Decodes a UTF-8 file into rows of code page 437 bytes and builds a text screen from them. One
 * pass tracks the source position beside the row being filled, so the first bad character can be
 * reported by line and column. The row count is checked only at the end, so that its message can
 * give the total.
 */
#include "tools/common/text_screen_file.hpp"

#include <stdexcept>
#include <vector>

#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "io/whole_file.hpp"
#include "machine/pc/dos_screen.hpp"
#include "tools/common/arg_reader.hpp"

namespace mode13::tools {

pc::TextScreen read_text_screen_file(const std::string& path) {
  std::string why;
  // 25 lines of 80 characters take at most 8 KB of UTF-8; a larger file is not a text screen.
  constexpr std::uintmax_t kMaxTextScreenBytes = 64 << 10;
  const auto bytes = io::read_whole_file(path, kMaxTextScreenBytes, why);
  if (!bytes) throw UsageError(path + ": " + why);
  const std::string text(bytes->begin(), bytes->end());

  std::vector<std::string> lines(1);
  // Column counts source characters, not cells: after a leading tab the next character is column 2
  // but fills the ninth cell.
  std::size_t line = 1, column = 1;
  const auto fail = [&](std::string_view what) {
    std::string message = path;
    message += ':';
    message += std::to_string(line);
    message += ':';
    message += std::to_string(column);
    message += ": ";
    message += what;
    throw UsageError(message);
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const auto cp = next_code_point(text, pos);
    if (!cp) fail("invalid UTF-8");
    // A carriage return breaks a line only right before a line feed; alone it goes on to the code
    // page lookup.
    if (*cp == '\n' || (*cp == '\r' && pos < text.size() && text[pos] == '\n')) {
      if (*cp == '\r') ++pos;
      if (pos < text.size()) {  // a final line break ends the last line, it does not start one
        lines.emplace_back();
        ++line;
        column = 1;
      }
      continue;
    }
    std::string& current = lines.back();
    if (*cp == '\t') {
      // With 3 cells filled this adds 5 spaces; with 8 filled it adds 8.
      current.append(8 - current.size() % 8, ' ');
    } else {
      const auto byte = unicode_to_cp437(*cp);
      if (!byte) {
        std::string what = "'";
        what.append(text, start, pos - start);
        what += "' has no code page 437 character";
        fail(what);
      }
      current.push_back(static_cast<char>(*byte));
    }
    if (current.size() > pc::kTextColumns) fail("line is longer than 80 characters");
    ++column;
  }
  if (lines.size() > pc::kTextRows)
    throw UsageError(path + ": " + std::to_string(lines.size()) +
                     " lines; a text screen holds at most 25");
  // The views point into lines, which must stay unchanged while they are used.
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return pc::text_screen_from_lines(views);
}

}  // namespace mode13::tools
