#pragma once

// Which image format a file holds, by its first bytes; for a file of no format Mode13 reads, what
// it looks like, so that the author learns what was named by mistake.

#include <optional>
#include <span>
#include <string>

#include "authoring/picture/image_decoders.hpp"

namespace mode13::authoring {

std::optional<ImageFormat> image_format_of(std::span<const std::uint8_t> bytes);

// "a WebP image, which Mode13 does not read", "a text file", "no picture format Mode13 knows".
std::string what_the_file_looks_like(std::span<const std::uint8_t> bytes);

}  // namespace mode13::authoring
