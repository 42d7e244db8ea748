#pragma once

// The real-time driver: plays a show on the software PC paced by a wall clock, for a viewer. It is
// the software PC's host and does what every real-time host does: the pacing, the speaker's sound
// to the audio sink, polling the inputs, the stop status, restarting with new content, keeping
// the final screen, and the show's standard output. A host supplies only its parts
// (driver_parts.hpp): a window, a terminal, a browser page.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/pacer.hpp"
#include "host/session/session.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Exit status of a run whose view could no longer show anything.
inline constexpr int kViewLostStatus = 1;

// When the show's standard output reaches the process's: at once (the viewer sees it before the
// final screen, as on DOS), or after the run (a terminal host that the output would disturb).
enum class StandardOutput { immediate, after_run };

struct DriverSetup {
  WallClock& clock;
  std::vector<View*> views;        // given every refresh, in this order
  AudioSink* audio = nullptr;      // none: silent
  std::vector<Input*> inputs;      // polled after each wait, in this order
  ContentWatch* watch = nullptr;   // new content from it restarts the show
  bool keep_final_screen = false;  // after the show's exit, its screen stays until a key
  // Show time 0 of the first run on the wall clock, when the host started before it opened its
  // view and sound: the show's first moments then pass while they open, and the first refresh
  // shows when it is due rather than that much later. None: when the run starts.
  std::optional<pc::Nanos> first_show_time_zero = std::nullopt;
  StandardOutput output = StandardOutput::immediate;
};

class RealtimeDriver final : public pc::PcHost, public DriverControl {
 public:
  explicit RealtimeDriver(DriverSetup setup);

  // Plays `show` (content loaded, working state fresh) until it has ended and, with
  // keep_final_screen, a key has dismissed its final screen; or until a part stops the run. With
  // a watch, new content restarts `show` from its start. Returns the exit status: the first one
  // a part gave, else the show's own (or kStoppedStatus at the session's time limit).
  int run(Show& show, const SessionOptions& options);

  // pc::PcHost
  void approach(pc::Nanos t) override;
  void refresh(std::uint64_t frame, const pc::VgaState& screen) override;
  void standard_output(std::uint8_t byte) override;

  // DriverControl
  void press_key(Keystroke key) override;
  void stop(int status) override;
  pc::Nanos now() const override;

 private:
  void begin_run();
  void hold_final_screen(pc::SoftwarePc& pc);
  void restart(Show& show);
  void finish_output();

  DriverSetup setup_;
  Pacer pacer_;
  pc::Nanos next_wait_ = 0;       // show time of the next retrace, when the driver next waits
  pc::SoftwarePc* pc_ = nullptr;  // the PC of the run under way
  pc::SpeakerSynth synth_;
  std::vector<std::int16_t> samples_;
  std::optional<int> stop_status_;
  std::unique_ptr<ShowContent> next_;  // content the watch gave, for the next run
  bool restart_pending_ = false;
  std::string held_output_;
};

}  // namespace mode13::host
