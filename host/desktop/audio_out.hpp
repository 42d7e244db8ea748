#pragma once

// The speaker's samples to the sound device: 48 kHz mono, queued as the show produces them with
// a short lead of silence so that the device never runs dry between two events of the show.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

class AudioOut final : public AudioSink {
 public:
  // The lead kept queued ahead of the device. Samples are queued up to each event's time before
  // the host waits for it, so a change of the speaker is heard 20 ms after its time, and the
  // queue holds between 20 and 35 ms (events come at least every 14.3 ms, a refresh).
  static constexpr int kLeadSamples = kSampleRate * 20 / 1000;
  // A queue longer than this (after a stall) is cut back to the lead, so latency stays bounded.
  static constexpr int kMaxQueuedSamples = kSampleRate * 60 / 1000;

  // Opens the default device; nullptr (after one warning on standard error) when there is none.
  static std::unique_ptr<AudioOut> open();
  ~AudioOut() override;
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  void queue(std::span<const std::int16_t> samples) override;

 private:
  explicit AudioOut(SDL_AudioDeviceID device) : device_(device) {}
  void queue_silence(int samples);

  SDL_AudioDeviceID device_;
};

}  // namespace mode13::host
