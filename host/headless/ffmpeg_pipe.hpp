#pragma once

// The ffmpeg program as a video encoder: started with an argument vector (never a shell), raw
// frames written to its standard input.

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
  // Starts `ffmpeg` with `args` (found on PATH); throws FfmpegMissing when there is none.
  explicit FfmpegPipe(const std::vector<std::string>& args);
  ~FfmpegPipe();  // ends ffmpeg if it is still running (an interrupted recording)
  FfmpegPipe(const FfmpegPipe&) = delete;
  FfmpegPipe& operator=(const FfmpegPipe&) = delete;

  // Throws std::runtime_error when ffmpeg no longer takes input.
  void write(std::span<const std::uint8_t> bytes);

  // Ends the input and waits; throws std::runtime_error (with what ffmpeg said) when ffmpeg fails
  // or says anything at all (it is started to say errors only).
  void finish();

  // True when an ffmpeg program can be started.
  static bool available();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  std::string log_path_;
};

}  // namespace mode13::host
