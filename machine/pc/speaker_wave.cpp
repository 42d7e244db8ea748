#include "machine/pc/speaker_wave.hpp"

#include <algorithm>

namespace mode13::pc {

std::uint32_t SpeakerWave::half_clocks(bool high) const {
  return std::max<std::uint32_t>(1, high ? (count_ + 1) / 2 : count_ / 2);
}

int SpeakerWave::apply(const SpeakerChange& change) {
  const int before = level();
  count_ = change.divisor == 0 ? 65536 : change.divisor;
  const bool gate = (change.port61 & kPort61Gate) != 0;
  data_ = (change.port61 & kPort61SpeakerData) != 0;
  if (gate && !gate_) {
    // The rising gate reloads the counter at the next clock; OUT2 is high and stays so for a half.
    next_flip_ = pit_clock_at_or_before(change.t) + 1 + half_clocks(true);
  }
  if (!gate) out_ = true;  // a low gate forces OUT2 high at once
  gate_ = gate;
  return level() - before;
}

int SpeakerWave::flip() {
  const int before = level();
  out_ = !out_;
  next_flip_ += half_clocks(out_);
  return level() - before;
}

}  // namespace mode13::pc
