#pragma once

// The formats `mode13 record` writes, one row each: the file name's extension that picks it and
// what it holds, as the command's usage says it. Everything that names the formats (the choice by
// extension, the usage text, the error for another name) reads this table.

#include <array>
#include <optional>
#include <string>

namespace mode13::host {

enum class RecordingFormat { mp4, gif, wav, png };

struct RecordingFormatRow {
  RecordingFormat format;
  const char* extension;    // without the dot, in lower case
  const char* description;  // lines of at most 80 columns after the usage's indent of 9
};

inline constexpr std::array<RecordingFormatRow, 4> kRecordingFormats = {{
    {RecordingFormat::mp4, "mp4",
     "H.264 video at 125875/1796 frames a second (70.0863), 1600x1200 with each pixel a 5x6\n"
     "block, and the speaker's sound as AAC (needs the ffmpeg program)"},
    {RecordingFormat::gif, "gif",
     "every second frame, each with its own colours, delays that keep to the show's clock,\n"
     "looping"},
    {RecordingFormat::wav, "wav", "the speaker's sound, 16-bit mono 48 kHz"},
    {RecordingFormat::png, "png", "one frame, with the pixel shape (pHYs) of a 4:3 screen"},
}};

// The format that a file name's extension names, in any case; nullopt for any other.
std::optional<RecordingFormat> recording_format_of(const std::string& path);

// ".mp4, .gif, .wav or .png".
std::string recording_extensions();

// The table as the usage text lists it: "  .mp4   H.264 video ...", one entry a format.
std::string recording_formats_usage();

}  // namespace mode13::host
