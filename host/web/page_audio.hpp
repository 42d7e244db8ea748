#pragma once

// The speaker's sound to the page's Web Audio graph: the driver's 48 kHz samples are gathered
// and handed to the page in one piece before each return to the browser; the page schedules them
// back to back, a short lead ahead of the audio clock.

#include <cstdint>
#include <span>
#include <vector>

#include "host/realtime/driver_parts.hpp"

namespace mode13::host {

class PageAudio final : public AudioSink {
 public:
  void queue(std::span<const std::int16_t> samples) override;

  // Hands the samples gathered so far to the page.
  void flush();

 private:
  std::vector<std::int16_t> gathered_;
};

}  // namespace mode13::host
