/*
 * Joins clock, signals and terminal into one driver and has run_paced() play the show; view and
 * input share the same Tty.
 */
#include "host/terminal/terminal_run.hpp"

#include "host/realtime/paced_run.hpp"
#include "host/native/steady_clock.hpp"
#include "host/native/stop_signals.hpp"
#include "host/realtime/driver.hpp"
#include "host/terminal/terminal_input.hpp"
#include "host/terminal/terminal_view.hpp"
#include "host/terminal/tty.hpp"

namespace mode13::host {

int run_in_terminal(Show& show, const SessionOptions& options) {
  // Declared before tty and so destroyed after it: the terminal is already restored when the
  // signal handling ends.
  StopSignals signals(true);
  Tty tty;
  SteadyClock clock;
  TerminalView view(tty);
  TerminalInput input(tty);
  signals.on_resize([&view] { view.resized(); });
  // The show's standard output would disturb the terminal's picture: it comes after the run.
  SessionOptions session = options;
  session.show_output = ShowOutput::after_run;
  RealtimeDriver driver({.clock = clock, .views = {&view}, .inputs = {&signals, &input}}, session);
  return run_paced(driver, show, clock);
}

}  // namespace mode13::host
