#pragma once

// The licence of Mode13 and the notices of what its programs carry: LICENSE and NOTICES.md, a
// blank line between them, put into the program by the build (cmake/notices_source.cmake) so
// that the text stands only in the two files.

#include <cstddef>
#include <string_view>

namespace mode13::tools {

extern const unsigned char kNoticesText[];  // zero-ended
extern const std::size_t kNoticesSize;      // the text's bytes, without the zero

inline std::string_view notices_text() {
  return {reinterpret_cast<const char*>(kNoticesText), kNoticesSize};
}

}  // namespace mode13::tools
