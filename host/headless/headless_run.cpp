#include "host/headless/headless_run.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "host/files/frame_dump.hpp"
#include "host/files/speaker_recording.hpp"
#include "host/pictures/frame_files.hpp"
#include "io/atomic_file.hpp"
#include "io/output_file.hpp"

namespace mode13::host {

namespace {

// The listed refresh's files. Once the show runs, a file that cannot be made is an output failing
// while it is written, like a full disk, not a place refused before the start.
void write_refresh_files(const HeadlessOutputs& outputs, const pc::Refresh& refresh) {
  if (!outputs.dump_frames.contains(refresh.frame)) return;
  try {
    if (!outputs.dump_dir.empty()) {
      const auto bytes = frame_dump(*refresh.screen);
      io::write_file_atomically(frame_file_name(outputs.dump_dir, refresh.frame, "bin"),
                                bytes.data(), bytes.size());
    }
    if (!outputs.png_dir.empty())
      write_frame_png(frame_file_name(outputs.png_dir, refresh.frame, "png"), *refresh.screen,
                      refresh.frame);
  } catch (const io::OutputPlaceError& e) {
    throw std::runtime_error(e.what());
  }
}

}  // namespace

int run_headless(Show& show, const SessionOptions& session_options,
                 const HeadlessOutputs& outputs) {
  SessionOptions options = session_options;
  if (!options.stop_after) options.stop_after = kHeadlessTimeLimit;
  // The monitor keeps the last screen: listed refreshes after the exit show it.
  options.final_screen = {.until_frame = outputs.dump_frames.last()};
  // When the trace or the WAV takes standard output, the show's own is left out.
  if (io::names_standard_output(options.trace_path) || io::names_standard_output(outputs.wav_path))
    options.show_output = ShowOutput::dropped;
  Session session(options);
  std::unique_ptr<SpeakerRecording> sound;
  if (!outputs.wav_path.empty()) sound = std::make_unique<SpeakerRecording>(outputs.wav_path);
  // The sound ends where the show did: at its exit, or at the stop time. It is complete before
  // the refreshes of the final screen come.
  const auto end_sound = [&] {
    if (!sound || sound->committed()) return;
    sound->commit(session.pc().speaker(), session.pc().program_end());
    if (sound->truncated())
      std::fprintf(stderr, "%s: the sound was longer than a WAV file holds; its end is cut\n",
                   options.program.c_str());
  };

  session.start(show);
  while (const auto refresh = session.next_refresh()) {
    if (refresh->program == pc::ProgramState::running) {
      if (sound) sound->take(session.pc().speaker(), refresh->time);
    } else {
      end_sound();
    }
    write_refresh_files(outputs, *refresh);
  }
  end_sound();
  session.finish();
  return session.status();
}

}  // namespace mode13::host
