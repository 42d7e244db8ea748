/*
 * Converts between raw bytes and the base64 text of a page's show block. Encoding cuts the text
 * into lines; decoding finds the block between its two tags, skips white space and rebuilds the
 * bytes. Neither direction looks at what the bytes mean, so checking the decoded image is left to
 * the caller.
 */
#include "content/page_image.hpp"

#include <algorithm>

namespace mode13 {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64LineLength = 120;

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::string base64_lines(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Four characters per three bytes plus the line breaks; the 8 covers a partial last group and
  // the final break, which the integer division drops.
  out.reserve(bytes.size() / 3 * 4 * (kBase64LineLength + 1) / kBase64LineLength + 8);
  std::size_t column = 0;
  auto put = [&](char c) {
    out.push_back(c);
    if (++column == kBase64LineLength) out.push_back('\n'), column = 0;
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // Missing bytes count as zero bits: a lone 4Dh gives "TQ==".
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (n > 1) v |= std::uint32_t{bytes[i + 1]} << 8;
    if (n > 2) v |= bytes[i + 2];
    put(kBase64[v >> 18 & 63]);
    put(kBase64[v >> 12 & 63]);
    put(n > 1 ? kBase64[v >> 6 & 63] : '=');
    put(n > 2 ? kBase64[v & 63] : '=');
  }
  // A full last line already has its break; empty input gives an empty string.
  if (column != 0) out.push_back('\n');
  return out;
}

std::optional<std::vector<std::uint8_t>> page_block_bytes(std::span<const std::uint8_t> file) {
  const std::string_view page(reinterpret_cast<const char*>(file.data()), file.size());
  const std::size_t at = page.find(kShowBlockStart);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t inner = at + kShowBlockStart.size();
  const std::size_t end = page.find(kShowBlockEnd, inner);
  if (end == std::string_view::npos) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int held = 0;     // bits in `bits`
  int padding = 0;  // '=' seen: only padding and white space may follow
  for (const char c : page.substr(inner, end - inner)) {
    if (is_space(c)) continue;
    if (c == '=') {
      if (++padding > 2) return std::nullopt;
      continue;
    }
    const int v = base64_value(c);
    // Data after a '=' is refused, not only foreign characters.
    if (v < 0 || padding > 0) return std::nullopt;
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    held += 6;
    if (held >= 8) {
      // For "TWE=", 19 and 22 make 12 bits, 1238: byte 77 goes out and the low 4 bits, 6, wait for
      // the next character.
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
      bits &= (1u << held) - 1;
    }
  }
  return bytes;
}

}  // namespace mode13
