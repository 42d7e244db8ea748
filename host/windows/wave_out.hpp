#pragma once

// The speaker's samples to Windows' default sound device through waveOut: 48 kHz mono, in blocks
// of 512 samples (10.7 ms), a short and steady lead ahead of the device (lead_keeper.hpp).
//
// waveOut rather than WASAPI: it is a plain C interface that every Windows has (since 95), with
// no COM, no threads and no device format to negotiate (Windows converts 48 kHz mono itself); on
// Windows since Vista it plays through the same audio engine in shared mode as WASAPI does. The
// lead that the keeper holds, a few blocks, is the latency either would have here.

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/lead_keeper.hpp"

namespace mode13::host {

class WaveOut final : public AudioSink {
 public:
  static constexpr int kDeviceBlock = 512;
  // Blocks handed to the device at most at once: 171 ms, far over any lead the keeper keeps.
  static constexpr int kBlocks = 16;

  // Opens the default device; nullptr when there is none, after `say` has been given the one
  // line that says the show plays without sound.
  static std::unique_ptr<WaveOut> open(const std::function<void(const std::string&)>& say);
  ~WaveOut() override;
  WaveOut(const WaveOut&) = delete;
  WaveOut& operator=(const WaveOut&) = delete;

  void queue(std::span<const std::int16_t> samples) override;

 private:
  explicit WaveOut(HWAVEOUT device);
  int queued();
  void put(std::span<const std::int16_t> samples);
  void hand_over();

  struct Block {
    WAVEHDR header{};
    std::array<std::int16_t, kDeviceBlock> samples{};
  };

  HWAVEOUT device_;
  std::unique_ptr<Block[]> blocks_;
  int next_block_ = 0;                 // the next to fill, when the device has finished with it
  std::vector<std::int16_t> pending_;  // less than a block, waiting for the rest
  std::uint64_t handed_ = 0;           // samples handed to the device
  LeadKeeper keeper_{kDeviceBlock, kSampleRate};
};

}  // namespace mode13::host
