/*
 * Encodes a picture as an indexed PNG and sends pictures, texts and raw bytes alike through one
 * atomic file writer.
 */
#include "authoring/folder/folder_files.hpp"

#include <array>

#include "io/atomic_file.hpp"
#include "io/palette_levels.hpp"
#include "io/png_writer.hpp"

namespace mode13::authoring {

std::vector<std::uint8_t> picture_file_bytes(const Picture& picture) {
  std::array<std::uint8_t, kPaletteEntries * 3> palette{};
  // The range test comes first, so level_6_to_8() is given only 0 to 63; a 64 goes straight to
  // 255.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = picture.palette[i] <= 63 ? io::level_6_to_8(picture.palette[i]) : 255;
  // When 320x200 fills a 4:3 screen its pixels are taller than wide, 6 to 5, so the aspect goes
  // along with the indices.
  return io::png_indexed_bytes(kScreenWidth, kScreenHeight, picture.pixels, palette,
                               io::aspect_at_4_3(kScreenWidth, kScreenHeight));
}

void write_picture_file(const std::filesystem::path& path, const Picture& picture) {
  write_binary_file(path, picture_file_bytes(picture));
}

void write_text_file(const std::filesystem::path& path, std::string_view text) {
  io::write_file_atomically(path.string(), text.data(), text.size());
}

void write_binary_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  io::write_file_atomically(path.string(), bytes.data(), bytes.size());
}

}  // namespace mode13::authoring
