#include "io/wav_writer.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>

namespace mode13::io {

namespace {

constexpr int kHeaderSize = 44;
constexpr int kBytesPerSample = 2;

void put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
  put16(at, v & 0xFFFF);
  put16(at + 2, v >> 16);
}

// RIFF "WAVE" with a PCM "fmt " chunk (mono, 16 bits) and a "data" chunk of `data_bytes`.
std::array<std::uint8_t, kHeaderSize> header(int sample_rate, std::uint32_t data_bytes) {
  std::array<std::uint8_t, kHeaderSize> h{};
  const auto text = [&](int at, const char* s) { std::copy_n(s, 4, h.begin() + at); };
  const auto rate = static_cast<std::uint32_t>(sample_rate);
  text(0, "RIFF");
  put32(&h[4], 36 + data_bytes);
  text(8, "WAVE");
  text(12, "fmt ");
  put32(&h[16], 16);  // size of the format chunk
  put16(&h[20], 1);   // PCM
  put16(&h[22], 1);   // one channel
  put32(&h[24], rate);
  put32(&h[28], rate * kBytesPerSample);  // bytes per second
  put16(&h[32], kBytesPerSample);         // bytes per frame
  put16(&h[34], 16);                      // bits per sample
  text(36, "data");
  put32(&h[40], data_bytes);
  return h;
}

}  // namespace

// The sizes that a header written before its samples gives: as many as a WAV can hold, which
// readers of a stream take for "until the stream ends".
constexpr std::uint32_t kUnknownDataBytes = 0xFFFFFFFF - 36;

WavWriter::WavWriter(std::FILE* file, int sample_rate) : file_(file) {
  const auto h = header(sample_rate, kUnknownDataBytes);
  std::fwrite(h.data(), 1, h.size(), file_);
}

void WavWriter::append(std::span<const std::int16_t> samples) {
  const std::uint64_t room = kMaxSamples - samples_;
  if (samples.size() > room) {
    truncated_ = true;
    samples = samples.first(static_cast<std::size_t>(room));
  }
  bytes_.resize(samples.size() * kBytesPerSample);
  for (std::size_t i = 0; i < samples.size(); ++i)
    put16(&bytes_[i * kBytesPerSample], static_cast<std::uint16_t>(samples[i]));
  std::fwrite(bytes_.data(), 1, bytes_.size(), file_);
  samples_ += samples.size();
}

void WavWriter::finish() {
  // The rate is already in the header; only the two sizes change.
  std::array<std::uint8_t, 4> size{};
  const auto data_bytes = static_cast<std::uint32_t>(samples_ * kBytesPerSample);
  const auto patch = [&](long at, std::uint32_t v) {
    put32(size.data(), v);
    if (std::fseek(file_, at, SEEK_SET) != 0)
      throw std::runtime_error("cannot seek back to the WAV header");
    std::fwrite(size.data(), 1, size.size(), file_);
  };
  // A write that failed is the output's to report, with its reason; the header stays as it is.
  if (std::fflush(file_) != 0 || std::ferror(file_)) return;
  // A pipe keeps the header's sizes for a stream; its reader takes the samples to the end.
  if (std::fseek(file_, 0, SEEK_CUR) != 0 && errno == ESPIPE) return;
  patch(4, 36 + data_bytes);
  patch(40, data_bytes);
  std::fseek(file_, 0, SEEK_END);
}

}  // namespace mode13::io
