/*
 * Decodes a WAV held in a string, checking each header field at its fixed offset through two
 * little-endian readers before any sample is copied.
 */
#include "support/wav_file.hpp"

#include <stdexcept>

namespace mode13::testing {

namespace {

// Where char is signed, a byte of 0x80 or more would sign-extend into the upper bits without the
// casts.
std::uint32_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}

std::uint32_t u32(const std::string& b, std::size_t at) {
  return u16(b, at) | u16(b, at + 2) << 16;
}

}  // namespace

WavSound parse_wav(const std::string& b) {
  const auto fail = [](const char* what) { throw std::runtime_error(std::string("WAV: ") + what); };
  // This must come first: the header reads below reach byte 43.
  if (b.size() < 44) fail("shorter than its header");
  if (b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) fail("not RIFF WAVE");
  if (b.compare(12, 4, "fmt ") != 0 || u32(b, 16) != 16) fail("no 16-byte format chunk");
  if (u16(b, 20) != 1 || u16(b, 22) != 1 || u16(b, 34) != 16) fail("not 16-bit mono PCM");
  if (b.compare(36, 4, "data") != 0) fail("no data chunk");
  const std::uint32_t data = u32(b, 40);
  if (u32(b, 4) != 36 + data || b.size() != 44 + std::size_t{data}) fail("sizes do not match");
  WavSound sound;
  sound.sample_rate = static_cast<int>(u32(b, 24));
  // Two bytes a sample: 44100 Hz needs a byte rate of 88200.
  if (u32(b, 28) != 2 * u32(b, 24) || u16(b, 32) != 2) fail("inconsistent rates");
  sound.samples.resize(data / 2);
  for (std::size_t i = 0; i < sound.samples.size(); ++i)
    sound.samples[i] = static_cast<std::int16_t>(u16(b, 44 + 2 * i));
  return sound;
}

}  // namespace mode13::testing
