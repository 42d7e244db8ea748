#include "host/headless/headless_run.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "host/output/frame_files.hpp"
#include "host/output/speaker_recording.hpp"
#include "host/output/trace_writer.hpp"
#include "io/atomic_file.hpp"
#include "io/output_file.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show_entry.hpp"

namespace mode13::host {

namespace {

// Takes the listed refreshes as files and the sound up to each refresh, and passes the show's
// standard output through, unless an output has taken standard output for itself.
class HeadlessHost final : public pc::PcHost {
 public:
  HeadlessHost(const HeadlessOutputs& outputs, SpeakerRecording* sound, bool pass_output)
      : outputs_(outputs), sound_(sound), pass_output_(pass_output) {}

  void attach(const pc::SoftwarePc* pc) { pc_ = pc; }

  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    if (sound_ && pc_) sound_->take(pc_->speaker(), pc_->now());
    if (!outputs_.dump_frames.contains(frame)) return;
    // Once the show runs, a frame's file that cannot be made is an output failing while it is
    // written, like a full disk, not a place refused before the start.
    try {
      if (!outputs_.dump_dir.empty()) {
        const auto bytes = frame_dump(screen);
        io::write_file_atomically(frame_file_name(outputs_.dump_dir, frame, "bin"), bytes.data(),
                                  bytes.size());
      }
      if (!outputs_.png_dir.empty())
        write_frame_png(frame_file_name(outputs_.png_dir, frame, "png"), screen, frame);
    } catch (const io::OutputPlaceError& e) {
      throw std::runtime_error(e.what());
    }
  }

  void standard_output(std::uint8_t byte) override {
    if (pass_output_) std::fputc(byte, stdout);
  }

 private:
  const HeadlessOutputs& outputs_;
  SpeakerRecording* sound_;
  bool pass_output_;
  const pc::SoftwarePc* pc_ = nullptr;
};

}  // namespace

int run_headless(Show& show, const SessionOptions& session_options,
                 const HeadlessOutputs& outputs) {
  SessionOptions limited = session_options;
  if (!limited.stop_after) limited.stop_after = kHeadlessTimeLimit;
  Session session(limited);
  std::unique_ptr<SpeakerRecording> sound;
  if (!outputs.wav_path.empty()) sound = std::make_unique<SpeakerRecording>(outputs.wav_path);
  const bool output_taken = io::names_standard_output(session_options.trace_path) ||
                            io::names_standard_output(outputs.wav_path);
  HeadlessHost host(outputs, sound.get(), !output_taken);
  pc::SoftwarePc pc(&host, session.trace());
  host.attach(&pc);
  session.set_up(pc);
  const pc::RunOutcome outcome = Session::play(pc, show);
  std::fflush(stdout);
  // The sound ends where the show did: at its exit, or at the stop time.
  if (sound) {
    sound->commit(pc.speaker(), pc.now());
    if (sound->truncated())
      std::fprintf(stderr, "%s: the sound was longer than a WAV file holds; its end is cut\n",
                   session_options.program.c_str());
  }

  // The monitor keeps the last screen: listed refreshes after the exit show it.
  if (outcome.end == pc::RunOutcome::End::exited && outputs.dump_frames.last() > 0)
    pc.idle_until(pc::retrace_start_ns(outputs.dump_frames.last()));
  session.finish();
  return session.status(outcome);
}

}  // namespace mode13::host
