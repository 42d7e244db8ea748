#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mode13 {

// Decodes the UTF-8 sequence at `pos` and moves `pos` past it. Gives nullopt, leaving `pos` where
// it was, for a malformed sequence: a stray continuation byte, a truncated or overlong sequence, a
// surrogate or a value above U+10FFFF.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos);

// The length of the malformed sequence at `pos`, for skipping it as one: its first byte and the
// continuation bytes (10xxxxxx) right after it, at most three.
std::size_t malformed_length(std::string_view text, std::size_t pos);

// Appends the UTF-8 form of `cp` (a valid code point) to `out`.
void append_utf8(std::string& out, char32_t cp);

}  // namespace mode13
