/*
 * Writes the new content image over the bytes where the player's own lies, so the copy keeps the
 * player's length and everything around the image.
 */
#include "authoring/outputs/player_copy.hpp"

#include <algorithm>
#include <stdexcept>

namespace mode13::authoring {

std::vector<std::uint8_t> player_with_image(std::span<const std::uint8_t> player,
                                            const ContentImage& image) {
  // An empty player is not searched.
  const auto offset = player.empty() ? std::nullopt : find_embedded_image(player);
  if (!offset) throw std::runtime_error("the player holds no content image to replace");
  std::vector<std::uint8_t> program(player.begin(), player.end());
  std::copy(image.begin(), image.end(), program.begin() + static_cast<std::ptrdiff_t>(*offset));
  return program;
}

}  // namespace mode13::authoring
