#pragma once

// The web player's page with a show put in: `mode13 build SHOW -o NAME.html`. The prebuilt page
// (intro.html beside mode13) holds the player and a show block; the copy gets the show's content
// image, base64, in that block and the show's name as its title, so that building a show's page
// needs no compiler.

#include <filesystem>
#include <string>
#include <string_view>

#include "content/content_image.hpp"
#include "content/page_image.hpp"

namespace mode13::tools {

// `page` with `image` in its show block and `title` (HTML-escaped) as its title. Throws
// std::runtime_error when the page has no single show block and title.
std::string page_with_show(std::string_view page, const ContentImage& image,
                           std::string_view title);

// The name a show's page carries: a folder's name, a file's name without its extension, or
// "Mode13" for the built-in show.
std::string show_title(const std::string& source);

// The page of the show `image` named `title`, from the prebuilt page `player`. Throws CannotRun
// (tools/mode13/exit_status.hpp) when the player's page cannot be read or used.
std::string web_page(const std::filesystem::path& player, const ContentImage& image,
                     const std::string& title);

}  // namespace mode13::tools
