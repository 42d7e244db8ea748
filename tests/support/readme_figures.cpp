/*
 * Cuts a section out of the README and reads figures from its text, giving "" or -1 when nothing
 * is found.
 */
#include "support/readme_figures.hpp"

#include <cctype>

#include "support/process.hpp"

namespace mode13::testing {

std::string readme_section(const std::string& title) {
  const std::string readme = read_file(MODE13_SOURCE_DIR "/README.md");
  // The leading newline ties the match to a line start and stays in the result.
  const auto start = readme.find("\n## " + title + "\n");
  if (start == std::string::npos) return {};
  return readme.substr(start, readme.find("\n## ", start + 1) - start);
}

long number_before(const std::string& text, const std::string& after) {
  const auto at = text.find(after);
  if (at == std::string::npos) return -1;
  const auto digit = [&](std::size_t i) {
    return std::isdigit(static_cast<unsigned char>(text[i]));
  };
  std::string digits;
  // Walks backwards: before " bytes", "151 800" gives 151800. `after` must include its leading
  // blank, since a blank is skipped only between digits.
  for (std::size_t i = at; i > 0;) {
    if (digit(i - 1)) {
      digits.insert(digits.begin(), text[--i]);
    } else if (text[i - 1] == ' ' && !digits.empty() && i >= 2 && digit(i - 2)) {
      --i;
    } else {
      break;
    }
  }
  return digits.empty() ? -1 : std::stol(digits);
}

}  // namespace mode13::testing
