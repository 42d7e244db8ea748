#include "tools/common/player_copy.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mode13::tools {

std::vector<std::uint8_t> player_with_image(const std::filesystem::path& player,
                                            const ContentImage& image) {
  std::ifstream in(player, std::ios::binary);
  std::vector<std::uint8_t> program;
  if (in) program.assign(std::istreambuf_iterator<char>(in), {});
  if (!in || in.bad() || program.empty())
    throw std::runtime_error(player.string() + ": cannot read the player");
  const auto offset = find_embedded_image(program);
  if (!offset)
    throw std::runtime_error(player.string() + ": the player holds no content image to replace");
  std::copy(image.begin(), image.end(), program.begin() + static_cast<std::ptrdiff_t>(*offset));
  return program;
}

}  // namespace mode13::tools
