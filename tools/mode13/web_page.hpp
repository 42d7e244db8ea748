#pragma once

// The web player's page with a show put in, `mode13 build SHOW -o NAME.html`: the prebuilt page
// intro.html beside mode13 with the show in its show block (authoring/outputs/web_page.hpp).

#include <filesystem>
#include <string>

#include "content/content_image.hpp"

namespace mode13::tools {

// The name a show's page carries: a folder's name, a file's name without its extension, or
// "Mode13" for the built-in show.
std::string show_title(const std::string& source);

// The page of the show `image` named `title`, from the prebuilt page `player`. Throws CannotRun
// (tools/mode13/exit_status.hpp) when the player's page cannot be read or used.
std::string web_page(const std::filesystem::path& player, const ContentImage& image,
                     const std::string& title);

}  // namespace mode13::tools
