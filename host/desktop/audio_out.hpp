#pragma once

// The speaker's samples to the sound device: 48 kHz mono, queued as the show produces them, a
// short and steady lead ahead of the device (lead_keeper.hpp).

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "host/desktop/audio_stats.hpp"
#include "host/realtime/driver_parts.hpp"
#include "host/realtime/lead_keeper.hpp"

namespace mode13::host {

class AudioOut final : public AudioSink {
 public:
  // The device takes the queue's samples in blocks of this many (10.7 ms): a smaller block wakes
  // the sound thread more often, a larger one adds to the latency.
  static constexpr int kDeviceBlock = 512;

  // Opens the default device; nullptr (after one warning on standard error) when there is none.
  // With MODE13_AUDIO_STATS set in the environment, closing it says on standard error how long
  // the queue was (audio_stats.hpp).
  static std::unique_ptr<AudioOut> open();
  ~AudioOut() override;
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  void queue(std::span<const std::int16_t> samples) override;

 private:
  explicit AudioOut(SDL_AudioDeviceID device) : device_(device) {}
  void queue_silence(int samples);
  void put(std::span<const std::int16_t> samples);
  int queued() const { return static_cast<int>(SDL_GetQueuedAudioSize(device_) / 2); }

  SDL_AudioDeviceID device_;
  LeadKeeper keeper_{kDeviceBlock, kSampleRate};
  std::optional<AudioQueueStats> stats_;
};

}  // namespace mode13::host
