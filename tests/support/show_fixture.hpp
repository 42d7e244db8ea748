#pragma once

// Small show fixtures for the scroller's and the script's tests: the built-in content, changed
// field by field in the test.

#include <algorithm>
#include <memory>
#include <string_view>

#include "content/builtin/builtin_image.hpp"
#include "show/show.hpp"
#include "support/recording_machine.hpp"

namespace mode13::testing {

// A show whose content is the built-in image, with no machine attached.
inline std::unique_ptr<Show> builtin_show() {
  auto show = std::make_unique<Show>();
  read_image(builtin_image(), show->content);
  return show;
}

// The built-in show on a recording machine, for scripts whose commands reach the machine. Used
// like the pointer that builtin_show gives.
struct MachineShow {
  std::unique_ptr<Show> show = builtin_show();
  RecordingMachine machine;

  MachineShow() {
    show->video = &machine;
    show->services = &machine;
  }
  Show& operator*() { return *show; }
  Show* operator->() { return show.get(); }
};

// The script area holds `text` from byte 0 on and zero bytes behind it.
inline void set_script(ShowContent& content, std::string_view text) {
  content.script.fill(0);
  std::copy(text.begin(), text.end(), content.script.begin());
}

}  // namespace mode13::testing
