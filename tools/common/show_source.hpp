#pragma once

#include <stdexcept>
#include <string>

#include "content/show_content.hpp"

namespace mode13::tools {

// A SOURCE that cannot be played; what() names it and says why.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads a show's content from SOURCE: `builtin`, a .show content image, or a built intro (the
// image is found inside the program).
void load_show_source(const std::string& source, ShowContent& content);

}  // namespace mode13::tools
