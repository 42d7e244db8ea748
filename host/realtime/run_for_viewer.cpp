/*
 * Tries the window first; only HostUnavailable leads on to the terminal, whose own HostUnavailable
 * reaches the caller.
 */
#include <cstdio>

#include "host/realtime/interactive_run.hpp"

namespace mode13::host {

int run_for_viewer(Show& show, const InteractiveOptions& options, const char* program) {
  try {
    return run_in_window(show, options);
  } catch (const HostUnavailable& e) {
    std::fprintf(stderr, "%s: %s; playing in the terminal\n", program, e.what());
  }
  return run_in_terminal(show, options);
}

}  // namespace mode13::host
