/*
 * Hands text, raw bytes and indexed pictures to the host's file writers, converting a picture's
 * palette from VGA DAC levels to 8-bit components on the way.
 */
#include "authoring/folder_files.hpp"

#include <array>

#include "host/output/atomic_file.hpp"
#include "host/output/png_writer.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::authoring {

void write_picture_png(const std::filesystem::path& path, const Picture& picture) {
  std::array<std::uint8_t, kPaletteEntries * 3> palette{};
  // DAC levels run 0-63; a value above that range is written as 255, full brightness, rather than
  // given to the conversion.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = picture.palette[i] <= 63 ? pc::dac_to_8bit(picture.palette[i]) : 255;
  host::write_png_indexed(path.string(), kScreenWidth, kScreenHeight, picture.pixels, palette,
                          host::kGraphicsAspect);
}

void write_text_file(const std::filesystem::path& path, std::string_view text) {
  host::write_file_atomically(path.string(), text.data(), text.size());
}

void write_binary_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  host::write_file_atomically(path.string(), bytes.data(), bytes.size());
}

}  // namespace mode13::authoring
