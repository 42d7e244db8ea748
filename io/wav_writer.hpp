#pragma once

// A 16-bit mono PCM WAV file, written as the samples come: the 44-byte RIFF header, then the
// samples little-endian; finish() fills in the header's sizes. On a pipe, which cannot go back to
// the header, the sizes stay the largest a WAV can give, as streaming readers expect.

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace mode13::io {

class WavWriter {
 public:
  // A WAV's sizes are 32 bits: at most this many samples fit (12.4 hours at 48 kHz).
  static constexpr std::uint64_t kMaxSamples = (0xFFFFFFFFull - 36) / 2;

  // Writes the header at the stream's start: a seekable file, or a pipe.
  WavWriter(std::FILE* file, int sample_rate);

  // Samples past kMaxSamples are dropped; truncated() then says so.
  void append(std::span<const std::int16_t> samples);

  // Writes the sizes into the header (not on a pipe); throws std::runtime_error if a file cannot
  // seek. After a failed write it leaves the header as it is: the output that holds the stream
  // reports the failure with its reason when it is committed.
  void finish();

  std::uint64_t samples_written() const { return samples_; }
  bool truncated() const { return truncated_; }

 private:
  std::FILE* file_;
  std::uint64_t samples_ = 0;
  bool truncated_ = false;
  std::vector<std::uint8_t> bytes_;  // the samples of one append, little-endian
};

}  // namespace mode13::io
