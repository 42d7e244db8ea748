#pragma once

// The show in a libretro core, one refresh a call: the session that `mode13 run --headless`
// uses steps the software PC to the next refresh, whose picture and sound the frontend takes, and
// keys then enter the keyboard buffer at that refresh's start, as --key-at-frame puts them. So
// the frames and samples are the headless run's for the same keys at the same refreshes. After
// the show's end the final screen stays, and the sound goes on as the speaker then is (silent).
//
// Content that cannot be played shows its errors on a text screen instead, with silence.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/libretro/frame_pixels.hpp"
#include "host/session/session.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "show/show.hpp"

namespace mode13::host {

class CorePlayer {
 public:
  CorePlayer();
  ~CorePlayer();

  // Plays `content` from its start, from refresh 1.
  void play(const ShowContent& content);
  // Shows `errors` (error_screen) in place of a show.
  void show_errors(const std::vector<std::string>& errors);
  // Starts again from refresh 1: the show from its start, or the errors.
  void restart();
  // Plays nothing any more.
  void clear();

  // Runs to the next refresh; its picture is then in picture() and the sound up to its start in
  // samples(), as stereo frames. Rethrows what the show threw, which ends it.
  void next_refresh();

  // A keystroke enters the keyboard buffer now: at the start of the refresh just taken.
  void press_key(Keystroke key);

  const FramePixels& picture() const { return picture_; }
  std::span<const std::int16_t> samples() const { return stereo_; }
  std::uint64_t frame() const { return frame_; }

 private:
  void take_sound(const pc::PitSpeaker& speaker, pc::Nanos t);

  std::unique_ptr<ShowContent> content_;  // what a restart plays
  std::vector<std::string> errors_;
  std::unique_ptr<Show> show_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<pc::SoftwarePc> error_pc_;  // shows the errors; it runs no program
  pc::SpeakerSynth synth_;
  std::vector<std::int16_t> mono_;
  std::vector<std::int16_t> stereo_;
  FramePixels picture_;
  std::uint64_t frame_ = 0;
};

}  // namespace mode13::host
