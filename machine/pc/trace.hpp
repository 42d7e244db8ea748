#pragma once

// Events the software PC notes as they happen, each stamped with its virtual time; a host takes
// them after each step (SoftwarePc::take_trace).

#include <cstdint>

#include "machine/pc/timing.hpp"

namespace mode13::pc {

enum class TraceKind : std::uint8_t {
  retrace,          // a: frame number
  tick,             // a: the tick count after it rose
  speaker_divisor,  // a: the divisor programmed
  speaker_on,
  speaker_off,
  mode,  // a: 19 or 3
  screen_off,
  screen_on,
  handler_installed,
  handler_restored,
  key_read,     // a: scan code, b: character
  stdout_byte,  // a: the byte
  exit,         // a: exit code
};

struct TraceEvent {
  Nanos t = 0;
  TraceKind kind = TraceKind::retrace;
  std::uint64_t a = 0;
  std::uint64_t b = 0;

  friend constexpr bool operator==(const TraceEvent&, const TraceEvent&) = default;
};

}  // namespace mode13::pc
