#pragma once

// Writing the files of a show folder.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "content/show_content.hpp"

namespace mode13::authoring {

// picture.png: 320x200 indexed, the palette as 8-bit components (round(c x 255 / 63); a value
// above 63, outside the adapter's range, is written as 255).
std::vector<std::uint8_t> picture_file_bytes(const Picture& picture);
void write_picture_file(const std::filesystem::path& path, const Picture& picture);

void write_text_file(const std::filesystem::path& path, std::string_view text);
void write_binary_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace mode13::authoring
