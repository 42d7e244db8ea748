#pragma once

// A script area filled with one piece of script written again and again, and the end marker.

#include <cstring>
#include <string_view>

#include "content/show_content.hpp"

namespace mode13::bench {

inline void fill_script(ShowContent& content, std::string_view unit) {
  constexpr std::string_view kEnd = "[END]";
  std::size_t at = 0;
  while (at + unit.size() + kEnd.size() <= kScriptSize) {
    std::memcpy(&content.script[at], unit.data(), unit.size());
    at += unit.size();
  }
  std::memcpy(&content.script[at], kEnd.data(), kEnd.size());
}

}  // namespace mode13::bench
