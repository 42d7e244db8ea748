#pragma once

// The web player's page with a show put in, and the show taken back out of one. The prebuilt page
// (intro.html) holds the player and a show block; a show's page gets the show's content image,
// base64, in that block and the show's name as its title, so that building a show's page needs no
// compiler.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_image.hpp"

namespace mode13::authoring {

// The page's show block: its opening tag and its end.
inline constexpr std::string_view kShowBlockStart =
    R"(<script type="application/octet-stream" id="mode13-show">)";
inline constexpr std::string_view kShowBlockEnd = "</script>";

// `page` with `image` in its show block and `title` (HTML-escaped) as its title. Throws
// std::runtime_error when the page has no single show block and title.
std::string page_with_show(std::string_view page, const ContentImage& image,
                           std::string_view title);

// The bytes that the show block of `page` holds, base64 decoded (line breaks and spaces passed
// over); nullopt when `page` has no single show block, or its block is no base64 text.
std::optional<std::vector<std::uint8_t>> show_block_bytes(std::string_view page);

}  // namespace mode13::authoring
