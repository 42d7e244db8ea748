#include "machine/pc/pit_speaker.hpp"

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
  changes_.push_back({t, divisor_, port61_});
}

}  // namespace mode13::pc
