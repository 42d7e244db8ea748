#pragma once

// A content image in a web page: the web player's page carries its show in a show block, a
// script element of type application/octet-stream whose text is the image in base64, in lines.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mode13 {

// The page's show block: its opening tag and its end.
inline constexpr std::string_view kShowBlockStart =
    R"(<script type="application/octet-stream" id="mode13-show">)";
inline constexpr std::string_view kShowBlockEnd = "</script>";

// Base64 in lines of 120 characters, each ending in a line break.
std::string base64_lines(std::span<const std::uint8_t> bytes);

// The bytes in the show block of the page `file`, none when it has no show block or its text is
// not base64 (white space between the characters is left out).
std::optional<std::vector<std::uint8_t>> page_block_bytes(std::span<const std::uint8_t> file);

}  // namespace mode13
