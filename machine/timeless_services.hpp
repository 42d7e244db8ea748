#pragma once

// Machine services for running show code where time and the outside world do not matter (a
// script check, a benchmark): no tune sounds, no key comes, the tick count moves on by one at
// every wait so that a pause's loop ends, and the process never ends by a script's doing.

#include <cstdint>
#include <cstdlib>

#include "machine/machine_services.hpp"

namespace mode13 {

class TimelessServices : public MachineServices {
 public:
  std::uint32_t read_ticks() override { return ticks_; }
  std::uint32_t wait_tick_change(std::uint32_t seen) override { return ticks_ = seen + 1; }
  TickHandler install_tick_handler(TickHandler) override { return {}; }
  void restore_tick_handler(TickHandler) override {}
  void speaker_set_divisor(std::uint16_t) override {}
  void speaker_on() override {}
  void speaker_off() override {}
  bool key_available() override { return false; }
  Keystroke read_key() override { return {}; }
  void write_char(std::uint8_t) override {}
  // Nothing these machines run ends the process.
  [[noreturn]] void exit_process(std::uint8_t) override { std::abort(); }

 private:
  std::uint32_t ticks_ = 0;
};

}  // namespace mode13
