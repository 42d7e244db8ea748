/*
 * Reads a player program into memory, finds the content image inside it and overwrites that with
 * the given one. The player file itself is not changed.
 */
#include "tools/common/player_copy.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "io/whole_file.hpp"

namespace mode13::tools {

std::vector<std::uint8_t> player_with_image(const std::filesystem::path& player,
                                            const ContentImage& image) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> program = io::read_whole_file(player, why);
  if (!program || program->empty())
    throw std::runtime_error(player.string() + ": cannot read the player");
  const auto offset = find_embedded_image(*program);
  if (!offset)
    throw std::runtime_error(player.string() + ": the player holds no content image to replace");
  // Replaces bytes without inserting any, so the rest of the program keeps its offsets.
  std::copy(image.begin(), image.end(), program->begin() + static_cast<std::ptrdiff_t>(*offset));
  // Without the move, returning the optional's content would copy the vector.
  return std::move(*program);
}

}  // namespace mode13::tools
