#pragma once

// The content as shipped: the values every run of the built-in show starts from.

#include <cstdint>
#include <span>

#include "content/show_content.hpp"

namespace mode13 {

inline constexpr std::size_t kPictureSize = sizeof(Picture);  // palette, then pixels

// Ramp pattern p (0-8) as its rule defines it, and the pattern's size.
RampPattern ramp_pattern(int p);
std::uint8_t ramp_size(int p);

// The shipped closing message in plain text, 64 characters.
ClosingMessage shipped_message();

// Fills `content` with the shipped values field by field; the picture (palette then pixels) comes
// from `picture`, the artwork data that the build carries.
void fill_shipped_content(ShowContent& content,
                          std::span<const std::uint8_t, kPictureSize> picture);

}  // namespace mode13
