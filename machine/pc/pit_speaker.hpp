#pragma once

// Channel 2 of the 8253/8254 timer and the speaker gate at port 61h. Every change is kept with
// its virtual time, so the speaker's square wave can be rebuilt exactly afterwards.

#include <cstdint>
#include <vector>

#include "machine/pc/timing.hpp"

namespace mode13::pc {

// Port 61h: bit 0 gates channel 2, bit 1 connects its output to the speaker.
inline constexpr std::uint8_t kPort61Gate = 0x01;
inline constexpr std::uint8_t kPort61SpeakerData = 0x02;

struct SpeakerChange {
  Nanos t = 0;
  std::uint16_t divisor = 0;  // channel 2's count; 0 counts 65536
  std::uint8_t port61 = 0;
};

// The count that speaker_set_divisor programs: 1193180 / frequency, integer division, of which
// the port takes the low 16 bits. A frequency of 0 would divide by zero on the real machine; here
// it programs 0, which the timer counts as 65536.
constexpr std::uint16_t divisor_for_frequency(std::uint16_t frequency) {
  return frequency == 0 ? 0 : static_cast<std::uint16_t>(kPitHz / frequency);
}

class PitSpeaker {
 public:
  std::uint16_t divisor() const { return divisor_; }
  std::uint8_t port61() const { return port61_; }
  bool sounding() const { return (port61_ & (kPort61Gate | kPort61SpeakerData)) != 0; }

  void set_divisor(Nanos t, std::uint16_t divisor);
  void set_port61(Nanos t, std::uint8_t value);

  // Every change so far, in time order.
  const std::vector<SpeakerChange>& changes() const { return changes_; }

 private:
  void record(Nanos t);

  std::uint16_t divisor_ = 0;
  std::uint8_t port61_ = 0;
  std::vector<SpeakerChange> changes_;
};

}  // namespace mode13::pc
