/*
 * Puts a content image into an HTML page as base64 text and reads it back. Both directions find
 * the show block with the same search, which accepts a start marker only if it occurs once; a
 * failed search throws when writing and gives nullopt when reading. Writing rebuilds the page from
 * slices around the title and the block, and the decoder skips the line breaks that the encoder
 * adds.
 */
#include "authoring/outputs/web_page.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

namespace mode13::authoring {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBase64LineLength = 120;

// Base64 in lines of kBase64LineLength characters, each ending in a line break.
std::string base64_lines(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Room for digits and line breaks: 300 bytes give 400 digits and 4 breaks, 404 characters,
  // within the 411 reserved.
  out.reserve(bytes.size() / 3 * 4 * (kBase64LineLength + 1) / kBase64LineLength + 8);
  std::size_t column = 0;
  auto put = [&](char c) {
    out.push_back(c);
    if (++column == kBase64LineLength) out.push_back('\n'), column = 0;
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // Missing bytes count as zero bits: 4Dh 61h make v = 4D6100h, so digits 19, 22, 4 and one '='.
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (n > 1) v |= std::uint32_t{bytes[i + 1]} << 8;
    if (n > 2) v |= bytes[i + 2];
    put(kBase64[v >> 18 & 63]);
    put(kBase64[v >> 12 & 63]);
    put(n > 1 ? kBase64[v >> 6 & 63] : '=');
    put(n > 2 ? kBase64[v & 63] : '=');
  }
  // A last line that is exactly full already has its break.
  if (column != 0) out.push_back('\n');
  return out;
}

// The value of a base64 digit, or -1.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The bytes of base64 `text`, as a browser's atob reads it: white space passed over, at most two
// '=' at the end.
std::optional<std::vector<std::uint8_t>> base64_bytes(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int count = 0, padding = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = base64_value(c);
    // No digit may follow a '='.
    if (v < 0 || padding > 0) return std::nullopt;
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<std::uint8_t>(bits >> 16));
      out.push_back(static_cast<std::uint8_t>(bits >> 8));
      out.push_back(static_cast<std::uint8_t>(bits));
      bits = 0, count = 0;
    }
  }
  // A lone last digit holds 6 bits, too few for a byte. Padding may be left out, but if present it
  // must fill the group to four.
  if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return std::nullopt;
  // Two digits hold 12 bits, of which the low 4 are dropped; three hold 18 and lose 2.
  if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<std::uint8_t>(bits >> 10));
    out.push_back(static_cast<std::uint8_t>(bits >> 2));
  }
  return out;
}

// One pass over the input, so the '&' of an added entity is not escaped again.
std::string html_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

struct Stretch {
  std::size_t begin = 0, end = 0;  // of what lies between the start and the end
  const char* problem = nullptr;   // what is wrong when there is no single stretch
};

// The one stretch of `page` between `start` and the next `end`.
Stretch single_stretch(std::string_view page, std::string_view start, std::string_view end) {
  const std::size_t at = page.find(start);
  // A second start marker would leave the choice open, so it counts as a failure.
  if (at == std::string_view::npos || page.find(start, at + 1) != std::string_view::npos)
    return {0, 0, "no single"};
  const std::size_t inner = at + start.size();
  const std::size_t stop = page.find(end, inner);
  if (stop == std::string_view::npos) return {0, 0, "no end to its"};
  return {inner, stop, nullptr};
}

Stretch required_stretch(std::string_view page, std::string_view start, std::string_view end,
                         const char* what) {
  const Stretch s = single_stretch(page, start, end);
  if (s.problem)
    throw std::runtime_error(std::string("the web player's page has ") + s.problem + " " + what);
  return s;
}

}  // namespace

std::string page_with_show(std::string_view page, const ContentImage& image,
                           std::string_view title) {
  const Stretch block = required_stretch(page, kShowBlockStart, kShowBlockEnd, "show block");
  const Stretch name = required_stretch(page, "<title>", "</title>", "title");
  // The slices below are cut in page order; otherwise block.begin - name.end would wrap around.
  if (name.end > block.begin)
    throw std::runtime_error("the web player's page has its title after its show");
  std::string out;
  out.append(page.substr(0, name.begin));
  out += html_escaped(title);
  out.append(page.substr(name.end, block.begin - name.end));
  out += '\n';
  out += base64_lines(image);
  // The block's former content is not copied, so a show already in the page is replaced.
  out.append(page.substr(block.end));
  return out;
}

// A block of white space alone gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> show_block_bytes(std::string_view page) {
  const Stretch block = single_stretch(page, kShowBlockStart, kShowBlockEnd);
  if (block.problem) return std::nullopt;
  return base64_bytes(page.substr(block.begin, block.end - block.begin));
}

}  // namespace mode13::authoring
