#pragma once

// The parts a real-time host plugs into the driver (driver.hpp). A host for a new place (a
// browser, say) gives a wall clock, a view, an audio sink and the inputs that turn what the viewer
// does into keystrokes; the driver does the rest. None of these interfaces names a window system,
// a signal, a thread or an operating-system call.

#include <cstdint>
#include <span>

#include "content/show_content.hpp"
#include "machine/machine_services.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"

namespace mode13::host {

// What a part may do to the run while the show plays.
class DriverControl {
 public:
  virtual ~DriverControl() = default;
  // A keystroke enters the keyboard buffer now.
  virtual void press_key(Keystroke key) = 0;
  // Ends the run before the refresh due now is shown. The first status given is the run's exit
  // status.
  virtual void stop(int status) = 0;
  // Show time.
  virtual pc::Nanos now() const = 0;
};

// The wall clock that paces the show: nanoseconds from any fixed origin, never going back.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual pc::Nanos now() = 0;
};

// A wall clock that a host sleeps on between refreshes (run_paced).
class SleepingClock : public WallClock {
 public:
  // Returns once now() has reached t.
  virtual void sleep_until(pc::Nanos t) = 0;
};

// How a run from show time 0 ended, for the views.
struct RunEnd {
  pc::Nanos time;              // show time at the end
  const pc::VgaState& screen;  // what the monitor shows then
  bool exited;                 // the show exited (rather than being stopped)
};

// Where the monitor's picture goes, and anything else that takes each refresh (a clip).
class View {
 public:
  virtual ~View() = default;
  // A run starts at show time 0: whatever was drawn before counts for nothing.
  virtual void begin_run() {}
  // Retrace `frame` starts: `screen` is what the monitor showed during refresh `frame`. False
  // when the view can no longer show anything (its terminal hung up): the run then ends.
  virtual bool refresh(std::uint64_t frame, const pc::VgaState& screen) = 0;
  virtual void end_run(const RunEnd& end) { (void)end; }
};

// Where the speaker's sound goes.
class AudioSink {
 public:
  static constexpr int kSampleRate = pc::SpeakerSynth::kSampleRate;  // mono, 16 bits
  virtual ~AudioSink() = default;
  // The next samples, in order: those up to the next refresh, given as soon as the show has
  // reached it and before it is due, so a sink that keeps a short lead queued never runs dry.
  virtual void queue(std::span<const std::int16_t> samples) = 0;
};

// What the viewer does: keys, closing the window, a signal to stop.
class Input {
 public:
  virtual ~Input() = default;
  // Called once a refresh, when it is due, before it is shown.
  virtual void poll(DriverControl& control) = 0;
};

// Where new content can come from while a show plays (an author's show folder being edited).
class ContentWatch {
 public:
  virtual ~ContentWatch() = default;
  // Asked several times a second; true when it has put new content in `content`, which then
  // plays from its start. A source that cannot give a good show says why itself and gives none,
  // so that the last good show keeps playing.
  virtual bool poll(ShowContent& content) = 0;
};

}  // namespace mode13::host
