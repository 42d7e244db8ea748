/*
 * Restores, verifies and displays the closing text. unscramble_message must run before
 * check_message, whose CRC covers the plain bytes.
 */
#include "effects/closing_message.hpp"

#include "content/message.hpp"

namespace mode13 {

void unscramble_message(ClosingMessage& m) {
  for (std::size_t i = m.size(); i-- > 0;) m[i] = static_cast<std::uint8_t>(m[i] ^ message_key);
}

void check_message(ShowContent& content) {
  ClosingMessage& m = content.closing_message;
  if (crc32(m) != content.message_check) m.fill(' ');
}

void show_closing_message(const ClosingMessage& m, VideoAdapter& video) {
  constexpr std::uint8_t kLightGreyOnBlack = 0x07;
  for (std::size_t i = m.size(); i-- > 0;) {
    // Offsets count bytes: cell 63 has its character at 126, its attribute at 127.
    video.write_text_cells(2 * i + 1, std::span(&kLightGreyOnBlack, 1));
    video.write_text_cells(2 * i, std::span(&m[i], 1));
  }
}

}  // namespace mode13
