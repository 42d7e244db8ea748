#pragma once

// The speaker's samples to the sound device: 48 kHz mono, queued as the show produces them, a
// short and steady lead ahead of the device (lead_keeper.hpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "host/desktop/audio_stats.hpp"
#include "host/desktop/sdl_library.hpp"
#include "host/realtime/driver_parts.hpp"
#include "host/realtime/lead_keeper.hpp"

namespace mode13::host {

class AudioOut final : public AudioSink {
 public:
  // The device takes the queue's samples in blocks of this many (10.7 ms): a smaller block wakes
  // the sound thread more often (each wake-up costs more CPU than filling the block), a larger
  // one adds to the latency. Blocks of 1024 wake it half as often but put the queue over 40 ms
  // at its 95th percentile.
  static constexpr int kDeviceBlock = 512;

  // Opens the default device; nullptr when there is none, after one line on standard error that
  // says the show plays without sound (and none of ALSA's own, alsa_messages.hpp).
  // With MODE13_AUDIO_STATS set in the environment, closing it says on standard error how long
  // the queue was (audio_stats.hpp).
  // `program` starts those lines.
  static std::unique_ptr<AudioOut> open(const SdlLibrary& sdl, const std::string& program);
  ~AudioOut() override;
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  void queue(std::span<const std::int16_t> samples) override;

 private:
  AudioOut(const SdlLibrary& sdl, SDL_AudioDeviceID device, std::string program)
      : sdl_(sdl), device_(device), program_(std::move(program)) {}
  void put(std::span<const std::int16_t> samples);
  int queued() const { return static_cast<int>(sdl_.GetQueuedAudioSize(device_) / 2); }

  const SdlLibrary& sdl_;
  SDL_AudioDeviceID device_;
  std::string program_;
  LeadKeeper keeper_{kDeviceBlock, kSampleRate};
  std::optional<AudioQueueStats> stats_;
};

}  // namespace mode13::host
