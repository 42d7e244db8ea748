/*
 * Reads a player program whole and has authoring::player_with_image join the show image to it; a
 * failed read or a runtime_error from the joining reaches the caller with the player's path in
 * front.
 */
#include "tools/common/player_copy.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include "authoring/outputs/player_copy.hpp"
#include "io/whole_file.hpp"

namespace mode13::tools {

std::vector<std::uint8_t> player_with_image(const std::filesystem::path& player,
                                            const ContentImage& image) {
  std::string why;
  std::optional<std::vector<std::uint8_t>> program = io::read_whole_file(player, why);
  // An empty file is refused like an unreadable one.
  if (!program || program->empty())
    throw std::runtime_error(player.string() + ": cannot read the player");
  try {
    return authoring::player_with_image(*program, image);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(player.string() + ": " + e.what());
  }
}

}  // namespace mode13::tools
