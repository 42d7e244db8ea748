#pragma once

// What one call of the studio's C API hands back to the page: a JSON text, and files (a built
// output, the files of an unpacked show, the picture's pixels) by name. The page reads them
// through the mode13_result_* calls and frees the result with mode13_result_free.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mode13::studio {

struct StudioFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

struct StudioResult {
  std::string json;
  std::vector<StudioFile> files;
};

}  // namespace mode13::studio
