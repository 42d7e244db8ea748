#pragma once

// The show inside whatever file holds one: a .show content image, a built intro (the Linux, DOS or
// Windows program, the image patched into the player) or a show's web page (the image in its show
// block), as 'mode13 unpack', 'mode13 run' and the studio open them.

#include <cstdint>
#include <span>

#include "content/content_image.hpp"

namespace mode13::authoring {

// What is said of an image written before images carried a check value (format version 1),
// which is read and played as it is.
inline constexpr const char* kUncheckedImageNote =
    "note: this show was written before shows carried a check value, so damage to it goes "
    "unnoticed; 'mode13 build' writes it again with one";

// Reads the show that `file` holds into `content` and returns its image's version (read_image).
// Throws ImageError when `file` holds none, or a damaged one.
std::uint16_t read_show_in_file(std::span<const std::uint8_t> file, ShowContent& content);

}  // namespace mode13::authoring
