#pragma once

// What the viewer keeps of a show in the window: screenshots (F12) and GIF clips (F9), saved in
// the current folder under names from the date and time. A clip takes every second refresh as a
// view of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "host/pictures/gif_recorder.hpp"
#include "host/realtime/driver_parts.hpp"
#include "host/realtime/shown_screen.hpp"
#include "io/atomic_file.hpp"

namespace mode13::host {

class WindowCaptures final : public View {
 public:
  // `program` starts what it says on standard error.
  explicit WindowCaptures(std::string program) : program_(std::move(program)) {}

  // Saves what `shown` shows as a PNG; says on standard error what it saved, or why not.
  void save_screenshot(const ShownScreen& shown) const;

  // Starts a clip, or ends the one running at show time `now` and saves it.
  void toggle_clip(pc::Nanos now);

  bool refresh(std::uint64_t frame, const pc::VgaState& screen) override;
  // A clip ends with the run it shows.
  void end_run(const RunEnd& end) override;

 private:
  // A clip of what plays, 640x400 so that text and graphics both fit without loss.
  struct Clip {
    explicit Clip(const std::string& path);
    io::AtomicFile file;
    GifRecorder gif;
  };

  std::string program_;
  std::unique_ptr<Clip> clip_;
};

}  // namespace mode13::host
