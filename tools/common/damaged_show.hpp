#pragma once

// What a player that runs as a program of its machine (the intro for Linux, the Windows program)
// says when the show in its own data is damaged, after its name, and the status it ends with.

#include "content/content_image.hpp"

namespace mode13::tools {

// mode13 run's status for a SOURCE that is no valid show.
inline constexpr int kDamagedShowStatus = 2;

inline const char* damaged_show_text(ImageFault fault) {
  return fault == ImageFault::check
             ? "the show in this program is damaged (its check value does not match); build it "
               "again"
             : "the show in this program is damaged (its header is not a show's); build it again";
}

}  // namespace mode13::tools
