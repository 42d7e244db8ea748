#pragma once

// Reads back the WAV files the hosts write: 16-bit mono PCM with the 44-byte RIFF header.

#include <cstdint>
#include <string>
#include <vector>

namespace mode13::testing {

struct WavSound {
  int sample_rate = 0;
  std::vector<std::int16_t> samples;
};

// Throws std::runtime_error unless `bytes` are a 16-bit mono PCM WAV whose sizes match its length.
WavSound parse_wav(const std::string& bytes);

}  // namespace mode13::testing
