/*
 * Saves pictures and GIF clips of the running show. One toggle starts a clip, refreshes feed it,
 * and a second toggle or the end of the run finishes and commits it. A null `clip_` means that
 * nothing is being recorded.
 */
#include "host/desktop/captures.hpp"

#include <cstdio>
#include <exception>

#include "host/pictures/dated_file_name.hpp"
#include "host/pictures/frame_files.hpp"
#include "io/file_errors.hpp"

namespace mode13::host {

// The recorder writes to the file's stream, so `file` has to be declared, and thus built, before
// `gif`.
WindowCaptures::Clip::Clip(const std::string& path)
    : file(path), gif(file.stream(), GifCanvas::for_recording(true, 1)) {}

void WindowCaptures::save_screenshot(const ShownScreen& shown) const {
  if (!shown.frame()) return;  // nothing shown yet
  try {
    const std::string path = dated_file_name("png");
    write_screenshot_png(path, shown.screen(), shown.frame(), 1);
    std::fprintf(stderr, "%s: saved %s\n", program_.c_str(), path.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: no picture saved: %s\n", program_.c_str(), io::error_text(e).c_str());
  }
}

void WindowCaptures::toggle_clip(pc::Nanos now) {
  try {
    if (!clip_) {
      clip_ = std::make_unique<Clip>(dated_file_name("gif"));
      std::fprintf(stderr, "%s: recording %s (F9 stops)\n", program_.c_str(),
                   clip_->file.path().c_str());
      return;
    }
    // Moved out first: if finishing or committing throws, `clip_` is already empty and the next
    // toggle starts a new clip.
    std::unique_ptr<Clip> clip = std::move(clip_);
    clip->gif.finish(now);
    clip->file.commit();
    std::fprintf(stderr, "%s: saved %s (%zu frames)\n", program_.c_str(), clip->file.path().c_str(),
                 clip->gif.frames_written());
  } catch (const std::exception& e) {
    clip_.reset();
    std::fprintf(stderr, "%s: no clip saved: %s\n", program_.c_str(), io::error_text(e).c_str());
  }
}

bool WindowCaptures::refresh(std::uint64_t frame, const pc::VgaState& screen) {
  if (clip_) clip_->gif.take_refresh(frame, screen);
  return true;
}

void WindowCaptures::end_run(const RunEnd& end) {
  // Without this check, a run that ends with no clip would start one.
  if (clip_) toggle_clip(end.time);
}

}  // namespace mode13::host
