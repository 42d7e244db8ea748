#pragma once

// The scroll script as an author writes it: UTF-8 text in lines, turned into the script area's
// code page 437 bytes, and back.
//
// The line-break rule. The show scrolls one endless line, so the lines of the file are joined:
// - A line break between two lines of text becomes one space: "Hello" and "world" on two lines
//   scroll as "Hello world". An empty line is a line of no text, so it gives one more space.
// - A line that holds only commands (one or more "[...]" groups written directly one after the
//   other, each beginning with a capital letter, with at most blanks before and after) adds its
//   commands and nothing else: no space and none of its blanks. The space that joins the text
//   lines around it stands at the end of the text line before it.
// - A CR before a line break (Windows line ends) and a byte-order mark at the start are dropped;
//   a line break at the very end of the file ends the last line and adds nothing.
// - Everything else is kept exactly as written: spaces within lines, and commands within text.
// When the text holds no end marker "[END]", one is added after it.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {

// The script area's bytes (without the zero padding), each with the place in the text file that
// it came from, so that a later check can point at the character a byte stands for.
struct ScriptBytes {
  std::vector<std::uint8_t> bytes;
  std::vector<TextPosition> from;
  bool end_marker_added = false;
  // The bytes that stand in for a character without a code page 437 form (kPlaceholder), with
  // that character; U+FFFD for an invalid UTF-8 sequence.
  std::map<std::size_t, char32_t> stand_ins;
};

// The byte that stands in for a character that has no byte: text, as the character would be,
// so that the commands around it are read as the show would read them once it is replaced.
inline constexpr std::uint8_t kPlaceholder = '?';

// Converts the text under the line-break rule. Every invalid UTF-8 sequence and every character
// without a code page 437 form is an error at its place, and a kPlaceholder in the bytes; a
// script that does not fit the 7000-byte area is an error at the first character that does not
// fit. False when any error was found.
bool script_from_text(std::string_view text, const std::string& shown_name, ScriptBytes& out,
                      Diagnostics& diagnostics);

// Text that script_from_text turns into exactly `bytes` (no marker added when `bytes` hold one),
// wrapped into lines of about `wrap_columns` characters at single spaces. With wrap_columns 0
// the text is one line. A few byte strings have no such text; the caller checks the result by
// converting it back.
std::string script_to_text(std::span<const std::uint8_t> bytes, std::size_t wrap_columns);

// The offset of the first "[END]" that the script reader takes as the end marker: one whose "["
// does not stand second in a "[[" pair (an even number of "[" right before it).
std::optional<std::size_t> find_end_marker(std::span<const std::uint8_t> bytes);

}  // namespace mode13::authoring
