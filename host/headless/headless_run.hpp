#pragma once

// A show played with no window and no sound device, as fast as the CPU allows.

#include <string>

#include "host/files/frame_list.hpp"
#include "host/session/session.hpp"
#include "show/show.hpp"

namespace mode13::host {

// The files a headless run writes besides the trace.
struct HeadlessOutputs {
  FrameList dump_frames;
  std::string dump_dir;  // empty: no .bin dumps
  std::string png_dir;   // empty: no PNGs
  std::string wav_path;  // empty: no sound file; "-": standard output
};

// Plays `show` (content loaded, working state fresh) to its end, stopping it at the session's
// time limit (kHeadlessTimeLimit when it gives none); listed refreshes after the exit show the
// final screen. Returns the show's exit code, or kStoppedStatus when it was still running at the
// stop time. Output files are complete when they appear; throws std::runtime_error if one cannot
// be written. When the trace or the WAV goes to standard output ("-"), the show's own standard
// output is not passed on (the trace holds it).
int run_headless(Show& show, const SessionOptions& session, const HeadlessOutputs& outputs);

}  // namespace mode13::host
