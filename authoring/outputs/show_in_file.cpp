/*
 * Tries a bare image, then one embedded in a program, then a page's show block; the first form
 * found settles which bytes read_image gets, and no later form is tried.
 */
#include "authoring/outputs/show_in_file.hpp"

#include <string_view>

#include "authoring/outputs/web_page.hpp"

namespace mode13::authoring {

std::uint16_t read_show_in_file(std::span<const std::uint8_t> file, ShowContent& content) {
  if (has_image_magic(file)) return read_image(file, content);
  if (const auto offset = find_embedded_image(file))
    return read_image(file.subspan(*offset, kImageSize), content);
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  if (const auto block = show_block_bytes(text)) {
    // Empty has its own message; nullopt falls through to the last throw.
    if (block->empty()) throw ImageError("a web player's page that holds no show");
    if (!has_image_magic(*block))
      throw ImageError("a web page whose show block holds no content image");
    return read_image(*block, content);
  }
  throw ImageError("neither a content image nor a built intro");
}

}  // namespace mode13::authoring
