/*
 * Picks a recording format by a path's extension and words the format lists for messages and
 * usage, all by walking kRecordingFormats, whose row order is the order shown.
 */
#include "host/headless/recording_formats.hpp"

#include <cctype>

namespace mode13::host {

std::optional<RecordingFormat> recording_format_of(const std::string& path) {
  const auto dot = path.rfind('.');
  // In "a.b/c" the last dot belongs to a folder, so the file has no extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const RecordingFormatRow& row : kRecordingFormats)
    if (ext == row.extension) return row.format;
  return std::nullopt;
}

std::string recording_extensions() {
  std::string list;
  for (std::size_t i = 0; i < kRecordingFormats.size(); ++i) {
    if (i > 0) list += i + 1 == kRecordingFormats.size() ? " or " : ", ";
    list += '.';
    list += kRecordingFormats[i].extension;
  }
  return list;
}

std::string recording_formats_usage() {
  std::string usage;
  for (const RecordingFormatRow& row : kRecordingFormats) {
    std::string entry = std::string("  .") + row.extension;
    // Pads "  .mp4" from 6 to 9 columns, the indent that continuation lines get below.
    entry.resize(9, ' ');
    for (const char* c = row.description; *c; ++c) {
      entry += *c;
      if (*c == '\n') entry += "         ";
    }
    usage += entry + '\n';
  }
  return usage;
}

}  // namespace mode13::host
