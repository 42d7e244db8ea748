#pragma once

// A show played with no window and no sound device, as fast as the CPU allows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/show.hpp"
#include "host/headless/frame_list.hpp"
#include "machine/pc/timing.hpp"
#include "machine/pc/vga/vga_state.hpp"

namespace mode13::host {

struct HeadlessOptions {
  std::vector<pc::Nanos> key_times;  // a Space keystroke enters the buffer at each
  pc::Nanos stop_after = 600 * pc::kNanosPerSecond;
  std::optional<pc::TextScreen> text_screen;  // the DOS prompt of the software PC otherwise
  FrameList dump_frames;
  std::string dump_dir;    // empty: no .bin dumps
  std::string png_dir;     // empty: no PNGs
  std::string trace_path;  // empty: no trace
  std::string wav_path;    // empty: no sound file
};

// Exit status of a run stopped at its time limit.
inline constexpr int kStoppedStatus = 3;

// Plays `show` (content loaded, working state fresh) to its end. Returns the show's exit code, or
// kStoppedStatus when it was still running at the stop time. Output files are complete when they
// appear; throws std::runtime_error if one cannot be written.
int run_headless(Show& show, const HeadlessOptions& options);

}  // namespace mode13::host
