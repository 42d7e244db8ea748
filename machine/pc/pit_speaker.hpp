#pragma once

// Channel 2 of the 8253/8254 timer and the speaker gate at port 61h. Every change is kept with
// its virtual time, so the speaker's square wave can be rebuilt exactly afterwards.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/pc/timing.hpp"
#include "machine/speaker_divisor.hpp"

namespace mode13::pc {

// Port 61h: bit 0 gates channel 2, bit 1 connects its output to the speaker.
inline constexpr std::uint8_t kPort61Gate = 0x01;
inline constexpr std::uint8_t kPort61SpeakerData = 0x02;

// The channel's state right after a change: its count register and port 61h.
struct SpeakerChange {
  Nanos t = 0;
  std::uint16_t divisor = 0;  // channel 2's count; 0 counts 65536
  std::uint8_t port61 = 0;
};

using mode13::divisor_for_frequency;
using mode13::kLowestFrequency;

class PitSpeaker {
 public:
  // The log keeps at least the latest kKeptChanges changes; older ones are dropped as new ones
  // come, so a long run's memory stays bounded. A reader that looks at the log at least once
  // every kKeptChanges changes (a host taking sound at each refresh) sees every change.
  static constexpr std::size_t kKeptChanges = std::size_t{1} << 16;

  std::uint16_t divisor() const { return divisor_; }
  std::uint8_t port61() const { return port61_; }
  // Both port 61h bits set: the channel counts and drives the speaker.
  bool sounding() const {
    return (port61_ & (kPort61Gate | kPort61SpeakerData)) == (kPort61Gate | kPort61SpeakerData);
  }

  void set_divisor(Nanos t, std::uint16_t divisor);
  void set_port61(Nanos t, std::uint8_t value);

  // The changes kept, in time order; changes().front() is change number first_kept() of the run.
  const std::vector<SpeakerChange>& changes() const { return changes_; }
  std::uint64_t first_kept() const { return first_kept_; }
  // How many changes the run has made: the number the next change will get.
  std::uint64_t change_count() const { return first_kept_ + changes_.size(); }

 private:
  void record(Nanos t);

  std::uint16_t divisor_ = 0;
  std::uint8_t port61_ = 0;
  std::vector<SpeakerChange> changes_;
  std::uint64_t first_kept_ = 0;
};

}  // namespace mode13::pc
