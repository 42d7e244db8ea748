/*
 * Checks a bare file name against the DOS rules and returns the first problem as text. The name is
 * split at its first dot, then tested in turn for an empty base, a second dot, its lengths, its
 * characters and a device name, so a name that breaks several rules gets one message.
 */
#include "tools/common/dos_file_name.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace mode13::tools {

namespace {

// Besides letters and digits, the characters a DOS name may hold.
constexpr std::string_view kAllowedMarks = "!#$%&'()-@^_`{}~";

// Names of devices: DOS opens the device, whatever the extension.
constexpr std::array<std::string_view, 12> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

bool allowed(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up are refused before isalnum, whose answer for them depends on the locale.
  // The unsigned cast matters too: a negative char would be undefined there.
  return (u < 0x80 && std::isalnum(u)) || kAllowedMarks.find(c) != std::string_view::npos;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> dos_name_problem(std::string_view name) {
  // Without a dot, find gives npos and the whole name becomes the base.
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty()) return "there is no name before the dot";
  if (extension.find('.') != std::string_view::npos) return "a name has only one dot";
  if (base.size() > 8 || extension.size() > 3)
    return "a name has at most 8 characters, a dot and at most 3 more (8.3)";
  const auto bad =
      std::find_if_not(name.begin(), name.end(), [](char c) { return c == '.' || allowed(c); });
  if (bad != name.end()) {
    const auto u = static_cast<unsigned char>(*bad);
    const std::string shown = u >= 0x20 && u < 0x7F
                                  ? std::string("'") + *bad + "'"
                                  : "a character beyond ASCII or a control character";
    return shown + " is not allowed (letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~ only)";
  }
  // The base alone is compared, in capitals, so con.txt is refused as CON.
  const std::string device = upper(base);
  if (std::find(kDeviceNames.begin(), kDeviceNames.end(), device) != kDeviceNames.end())
    return device + " names a device";
  return std::nullopt;
}

}  // namespace mode13::tools
