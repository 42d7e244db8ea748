#pragma once

// Events the software PC reports as they happen, each stamped with its virtual time.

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
};

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void record(const TraceEvent& event) = 0;
};

}  // namespace mode13::pc
