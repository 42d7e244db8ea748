#pragma once

// A show played for a viewer, paced by the real clock, in a window or in a terminal.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/session/session.hpp"
#include "machine/pc/timing.hpp"
#include "machine/pc/vga/vga_state.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Where new content can come from while a show plays (an author's show folder being edited).
class ContentWatch {
 public:
  virtual ~ContentWatch() = default;
  // Asked several times a second; true when it has put new content in `content`, which the
  // window then plays from its start. A source that cannot give a good show says why itself and
  // gives none, so that the last good show keeps playing.
  virtual bool poll(ShowContent& content) = 0;
};

struct InteractiveOptions : SessionOptions {
  ContentWatch* watch = nullptr;  // the window restarts the show with new content from it
};

// A window or terminal that cannot be used; what() says why.
class HostUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Plays `show` in a window with sound. Returns the exit status: the show's own once the viewer
// has dismissed its final screen, 0 when the window is closed. Throws HostUnavailable when there
// is no display or no window can be opened, before anything has run. With a watch, new content
// restarts the show in the same window, during the show or on its final screen.
int run_in_window(Show& show, const InteractiveOptions& options);

// Plays `show` in the controlling terminal. Returns the exit status. Throws HostUnavailable when
// there is no usable terminal, before anything has run.
int run_in_terminal(Show& show, const InteractiveOptions& options);

// The window, or the terminal when there is no display (saying so in one line on standard error).
int run_for_viewer(Show& show, const InteractiveOptions& options, const char* program);

}  // namespace mode13::host
