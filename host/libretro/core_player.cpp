#include "host/libretro/core_player.hpp"

#include "host/libretro/error_screen.hpp"

namespace mode13::host {

namespace {

// The headless run's session: no time limit (a frontend plays as long as the viewer likes), the
// final screen for every refresh after the exit, the show's standard output left out (the
// frontend's is not the show's).
SessionOptions core_session() {
  SessionOptions options;
  options.final_screen = {.until_frame = FinalScreen::kEveryFrame};
  options.show_output = ShowOutput::dropped;
  options.program = "mode13_libretro";
  return options;
}

}  // namespace

CorePlayer::CorePlayer() = default;
CorePlayer::~CorePlayer() = default;

void CorePlayer::play(const ShowContent& content) {
  content_ = std::make_unique<ShowContent>(content);
  errors_.clear();
  restart();
}

void CorePlayer::show_errors(const std::vector<std::string>& errors) {
  content_.reset();
  errors_ = errors;
  restart();
}

void CorePlayer::clear() {
  session_.reset();
  show_.reset();
  error_pc_.reset();
  synth_ = pc::SpeakerSynth{};
  frame_ = 0;
}

void CorePlayer::restart() {
  clear();
  if (content_) {
    show_ = std::make_unique<Show>();
    show_->content = *content_;
    session_ = std::make_unique<Session>(core_session());
    session_->start(*show_);
  } else {
    error_pc_ = std::make_unique<pc::SoftwarePc>();
    error_pc_->set_text_screen(error_screen(errors_));
  }
}

void CorePlayer::next_refresh() {
  if (session_) {
    const std::optional<pc::Refresh> refresh = session_->next_refresh();
    if (!refresh) return;  // the session never ends by itself; nothing new to show
    frame_ = refresh->frame;
    picture_.render(*refresh->screen, refresh->frame);
    take_sound(session_->pc().speaker(), refresh->time);
  } else if (error_pc_) {
    const pc::Refresh refresh = error_pc_->next_refresh();
    frame_ = refresh.frame;
    picture_.render(*refresh.screen, refresh.frame);
    take_sound(error_pc_->speaker(), refresh.time);
  }
}

void CorePlayer::press_key(Keystroke key) {
  if (session_) session_->pc().press_key(key);
}

void CorePlayer::take_sound(const pc::PitSpeaker& speaker, pc::Nanos t) {
  mono_.clear();
  synth_.render_to(speaker, t, mono_);
  stereo_.resize(mono_.size() * 2);
  for (std::size_t i = 0; i < mono_.size(); ++i) stereo_[2 * i] = stereo_[2 * i + 1] = mono_[i];
}

}  // namespace mode13::host
