#include "machine/pc/pit_speaker.hpp"

#include <iterator>

namespace mode13::pc {

void PitSpeaker::set_divisor(Nanos t, std::uint16_t divisor) {
  divisor_ = divisor;
  record(t);
}

void PitSpeaker::set_port61(Nanos t, std::uint8_t value) {
  if (value == port61_) return;
  port61_ = value;
  record(t);
}

void PitSpeaker::record(Nanos t) {
  // Dropping the older half at once keeps the cost per change constant.
  if (changes_.size() == 2 * kKeptChanges) {
    changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(kKeptChanges));
    first_kept_ += kKeptChanges;
  }
  changes_.push_back({t, divisor_, port61_});
}

}  // namespace mode13::pc
