#pragma once

// The real-time driver: plays a show through a session (host/session/) paced by a wall clock, for
// a viewer. It does what every real-time host does: the pacing, the speaker's sound to the audio
// sink, polling the inputs, the stop status, restarting with new content; the session keeps the
// final screen and passes the show's standard output on. A host supplies only its parts
// (driver_parts.hpp): a window, a terminal, a browser page.
//
// The host steps the driver: advance() does whatever the wall clock has made due and returns at
// once, so a host with an event loop of its own (a browser's animation frames) calls it from
// there, and a host that may sleep (run_paced, host/native/) sleeps until next_due() between
// calls.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/realtime/driver_parts.hpp"
#include "host/realtime/pacer.hpp"
#include "host/session/session.hpp"
#include "show/show.hpp"

namespace mode13::host {

// Exit status of a run whose view could no longer show anything.
inline constexpr int kViewLostStatus = 1;

struct DriverSetup {
  WallClock& clock;
  std::vector<View*> views;        // given every refresh, in this order
  AudioSink* audio = nullptr;      // none: silent
  std::vector<Input*> inputs;      // polled before each refresh is shown, in this order
  ContentWatch* watch = nullptr;   // new content from it restarts the show
  bool keep_final_screen = false;  // after the show's exit, its screen stays until a key
  // Show time 0 of the first run on the wall clock, when the host started before it opened its
  // view and sound: the show's first moments then pass while they open, and the first refresh
  // shows when it is due rather than that much later. None: when the run starts.
  std::optional<pc::Nanos> first_show_time_zero = std::nullopt;
  // The session's options set the show's standard output: at once, or after the run.
};

class RealtimeDriver final : public DriverControl {
 public:
  RealtimeDriver(DriverSetup setup, const SessionOptions& options);

  // Starts playing `show` (content loaded, working state fresh), which must outlive the driver's
  // runs. With a watch, new content restarts `show` from its start.
  void start(Show& show);

  // Does what the wall clock has made due: steps the show to each refresh in turn, hands its
  // sound to the sink as soon as it is known, and once the refresh is due polls the inputs and
  // gives it to the views. True while the run goes on: the next refresh is due at next_due().
  // False once it is over: the show has ended and, with keep_final_screen, a key has dismissed
  // its final screen; or a part stopped it.
  bool advance();

  // The wall-clock time at which the next refresh is due.
  pc::Nanos next_due() const;

  // Plays the show again from its start, run headless to show time `to` (the refreshes and the
  // sound before it pass unseen and unheard, exactly as they would have played), then paced from
  // there: the first refresh shown is the first at or after `to`. advance() does the headless
  // part in slices of at most kSeekSlice of wall-clock time, so that a host with an event loop
  // stays responsive; seeking() is true until it is done.
  void seek(pc::Nanos to);
  bool seeking() const { return seek_to_.has_value(); }
  static constexpr pc::Nanos kSeekSlice = 20'000'000;

  // After the run: completes the session's outputs and returns the exit status: the first one a
  // part gave, else the show's own (or kStoppedStatus at the session's time limit).
  int finish();

  // DriverControl
  void press_key(Keystroke key) override;
  void stop(int status) override;
  pc::Nanos now() const override;

 private:
  void begin_run();
  void end_run();
  void poll_watch();
  void queue_sound(pc::Nanos t);
  bool run_seek();

  DriverSetup setup_;
  Session session_;
  Pacer pacer_;
  Show* show_ = nullptr;
  std::optional<pc::Refresh> pending_;  // stepped to, not yet due
  pc::SpeakerSynth synth_;
  std::vector<std::int16_t> samples_;
  std::optional<int> stop_status_;
  std::unique_ptr<ShowContent> next_;  // content the watch gave, for the next run
  std::optional<pc::Nanos> seek_to_;   // the show time a seek runs to, until it is there
  bool restart_pending_ = false;
  bool over_ = true;
};

}  // namespace mode13::host
