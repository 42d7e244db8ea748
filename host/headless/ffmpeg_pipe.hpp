#pragma once

// The ffmpeg program as a video encoder: started with an argument vector (never a shell), raw
// frames written to its standard input. It ends when the recording's process does, however that
// ends (killed included), so that it never encodes on with nobody to read its output.

#include <sys/types.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace mode13::host {

class FfmpegMissing : public std::runtime_error {
 public:
  FfmpegMissing()
      : std::runtime_error(
            "ffmpeg is not installed; install it to record .mp4 (apt-get install "
            "ffmpeg)") {}
};

class FfmpegPipe {
 public:
  // Starts `ffmpeg` with `args` (found on PATH), handing it the open files `files` under the
  // same descriptors, which `args` names by io::descriptor_path; throws FfmpegMissing when there
  // is no ffmpeg.
  explicit FfmpegPipe(const std::vector<std::string>& args, std::span<const int> files = {});
  ~FfmpegPipe();  // ends ffmpeg if it is still running (an interrupted recording)
  FfmpegPipe(const FfmpegPipe&) = delete;
  FfmpegPipe& operator=(const FfmpegPipe&) = delete;

  // Throws std::runtime_error when ffmpeg no longer takes input: what finish() says of its end,
  // or "ffmpeg stopped taking frames".
  void write(std::span<const std::uint8_t> bytes);

  // Ends the input and waits; throws std::runtime_error when ffmpeg fails or says anything at all
  // (it is started to say errors only): "cannot write: why" in our words when it could not write
  // a file (a full disk, a size limit), else "ffmpeg failed: " and its last line.
  void finish();

  // True when an ffmpeg program can be started.
  static bool available();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int messages_ = -1;  // ffmpeg's standard error: a file in memory
};

}  // namespace mode13::host
