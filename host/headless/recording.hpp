#pragma once

// Recording a show: played headless with its deterministic clock, so that a recording is exact
// and faster than real time, into a video, a GIF, a WAV or a PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/show_content.hpp"
#include "host/headless/recording_formats.hpp"
#include "host/session/session.hpp"
#include "machine/pc/software_pc.hpp"

namespace mode13::host {

// What to record and how.
struct RecordingOptions {
  SessionOptions session;  // the keys and the text screen; the recording sets its own end
  std::string out_path;
  RecordingFormat format = RecordingFormat::mp4;
  std::optional<pc::Nanos> seconds;    // show time to record
  std::optional<std::uint64_t> frame;  // the PNG's frame
  int scale = 1;                       // GIF and PNG
};

// How long a recording runs: --seconds when given; else, with keys, until the show has ended and
// its final screen has stood for this long; else the first 30 s.
inline constexpr pc::Nanos kFinalScreenTime = 2 * pc::kNanosPerSecond;
inline constexpr pc::Nanos kDefaultRecording = 30 * pc::kNanosPerSecond;
// A show that does not end within this long after its last key is recorded up to there.
inline constexpr pc::Nanos kLongestWaitForTheEnd = 600 * pc::kNanosPerSecond;

// The MP4's picture: each 320x200 pixel a 5x6 block (4:3), text mode scaled to the same size.
inline constexpr int kVideoWidth = 1600;
inline constexpr int kVideoHeight = 1200;

// What a recording wrote.
struct RecordingResult {
  int status = 0;            // 0 done; 130 when interrupted by Ctrl+C (128 + the signal for others)
  std::uint64_t frames = 0;  // the frames in the file (a GIF keeps every second refresh)
  pc::Nanos duration = 0;    // the show time it holds
  std::uint64_t frame = 0;   // a PNG's frame
};

// Records `content` as `options` say. The output appears complete or not at all (nothing at all
// when interrupted); no trace is kept. Throws std::runtime_error (FfmpegMissing for a .mp4
// without ffmpeg) on failure.
RecordingResult record(const ShowContent& content, const RecordingOptions& options);

}  // namespace mode13::host
