#pragma once

// The speaker's sound: the square wave of timer channel 2, gated by port 61h, as 48 kHz mono
// samples, built from the speaker's time-stamped changes.

#include <cstdint>
#include <vector>

#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/timing.hpp"

namespace mode13::pc {

class SpeakerSynth {
 public:
  static constexpr int kSampleRate = 48000;

  // Appends to `out` every sample whose time (n / 48000 s for sample n) lies before show time
  // `t` and has not been rendered yet. The same changes always give the same samples.
  void render_to(const PitSpeaker& speaker, Nanos t, std::vector<std::int16_t>& out);

  std::uint64_t samples_rendered() const { return next_sample_; }

 private:
  std::uint64_t next_sample_ = 0;
};

}  // namespace mode13::pc
