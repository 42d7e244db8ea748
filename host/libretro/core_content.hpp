#pragma once

// The content a frontend hands the core, read as `mode13 run` reads a SOURCE: a .show content
// image, a built intro of any kind (the program for Linux, DOS or Windows, or the web page: the
// image is found inside it), or a show folder, named by its show.toml. A content image is
// verified by its check value; one written before images carried it plays with a note.

#include <memory>
#include <string>
#include <vector>

#include "content/show_content.hpp"

namespace mode13::host {

struct CoreContent {
  std::unique_ptr<ShowContent> content;  // null when the content cannot be played
  std::vector<std::string> warnings;     // one line each, naming the file and place
  std::vector<std::string> errors;       // why it cannot be played, one line each
};

CoreContent load_core_content(const std::string& path);

}  // namespace mode13::host
