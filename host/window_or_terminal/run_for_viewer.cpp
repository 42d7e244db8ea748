/*
 * Tries the window first and turns to the terminal only on HostUnavailable; another exception from
 * the window run goes straight to the caller.
 */
#include "host/window_or_terminal/run_for_viewer.hpp"

#include <cstdio>

#include "host/desktop/window_run.hpp"
#include "host/terminal/terminal_run.hpp"

namespace mode13::host {

int run_for_viewer(Show& show, const SessionOptions& options, const char* program) {
  try {
    return run_in_window(show, options);
  } catch (const HostUnavailable& e) {
    std::fprintf(stderr, "%s: %s; playing in the terminal\n", program, e.what());
  }
  return run_in_terminal(show, options);
}

}  // namespace mode13::host
