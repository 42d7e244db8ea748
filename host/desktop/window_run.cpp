// The show in a desktop window with sound, paced by the real clock.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/show_entry.hpp"
#include "host/desktop/audio_out.hpp"
#include "host/desktop/sdl_keys.hpp"
#include "host/desktop/window.hpp"
#include "host/realtime/interactive_run.hpp"
#include "host/realtime/pacer.hpp"
#include "host/realtime/session.hpp"
#include "host/realtime/stop_signals.hpp"
#include "machine/pc/software_pc.hpp"
#include "machine/pc/speaker_synth.hpp"

namespace mode13::host {

namespace {

// SDL's video subsystem. It stays up until the process ends: shutting it down unloads the
// display libraries, whose own allocations then can no longer be told apart from ours.
void start_sdl_video() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw HostUnavailable(std::string("cannot use the display: ") + SDL_GetError());
}

bool display_available() {
  // An SDL video driver chosen by name (dummy, offscreen, ...) needs no display server.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

class WindowHost final : public pc::PcHost {
 public:
  static constexpr std::uint64_t kFullRedrawFrames = 70;

  WindowHost(Window& window, AudioOut* audio, StopSignals& signals)
      : window_(window), audio_(audio), signals_(signals) {}

  void attach(pc::SoftwarePc& pc) { pc_ = &pc; }
  void start() { pacer_.start(); }
  bool closed() const { return closed_; }
  int stop_status() const { return stop_status_; }

  void approach(pc::Nanos t) override {
    // Nothing changes the speaker between the last event and this one, so its samples up to t
    // are final before the wait.
    samples_.clear();
    synth_.render_to(pc_->speaker(), t, samples_);
    if (audio_) audio_->queue(samples_);
    pacer_.wait_until(t);
    pump_events();
    if (const int sig = signals_.poll().stop) {
      stop_status_ = 128 + sig;
      close();
    }
  }

  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    // Once a second the whole window is drawn again, which repairs anything the display server
    // dropped (drawing that reached the window before it was mapped, say).
    if (frame % kFullRedrawFrames == 0) {
      window_.invalidate();
      shown_frame_ = 0;
    }
    if (shown_frame_ && pc::shows_same(screen, frame, shown_, shown_frame_)) return;
    shown_ = screen;
    shown_frame_ = frame;
    pc::render_rgb(screen, frame, image_);
    window_.show(image_);
  }

  // Written at once: the show's output comes before its final screen, as on DOS.
  void standard_output(std::uint8_t byte) override {
    std::fputc(byte, stdout);
    std::fflush(stdout);
  }

 private:
  void close() {
    closed_ = true;
    pc_->request_stop();
  }

  void pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          close();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
              e.window.event == SDL_WINDOWEVENT_SHOWN ||
              e.window.event == SDL_WINDOWEVENT_RESTORED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            window_.invalidate();
            shown_frame_ = 0;
          }
          break;
        case SDL_KEYDOWN:
          key_down(e.key.keysym);
          break;
        default:
          break;
      }
    }
  }

  void key_down(const SDL_Keysym& key) {
    // Host keys: Alt+Enter and F11 switch fullscreen; they never reach the show.
    if ((key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT)) ||
        key.scancode == SDL_SCANCODE_F11) {
      window_.toggle_fullscreen();
      shown_frame_ = 0;
      return;
    }
    if (const auto stroke = bios_keystroke(key)) pc_->press_key(*stroke);
  }

  Window& window_;
  AudioOut* audio_;
  StopSignals& signals_;
  pc::SoftwarePc* pc_ = nullptr;
  Pacer pacer_;
  pc::SpeakerSynth synth_;
  std::vector<std::int16_t> samples_;
  pc::RgbImage image_;
  pc::VgaState shown_;
  std::uint64_t shown_frame_ = 0;  // 0: nothing shown yet
  bool closed_ = false;
  int stop_status_ = 0;  // 128 + the signal that ended the run
};

}  // namespace

int run_in_window(Show& show, const InteractiveOptions& options) {
  if (!display_available()) throw HostUnavailable("no display");
  StopSignals signals(false);  // before SDL starts threads, so that they block them too
  start_sdl_video();
  Window window("Mode13");
  const std::unique_ptr<AudioOut> audio = AudioOut::open();

  Session session(options);
  WindowHost host(window, audio.get(), signals);
  pc::SoftwarePc pc(&host, session.trace());
  host.attach(pc);
  session.set_up(pc);
  host.start();
  const pc::RunOutcome outcome = session.play(pc, show);

  // The window keeps the final screen, as a DOS screen would, until a key or the close button.
  if (outcome.end == pc::RunOutcome::End::exited && !host.closed()) {
    const std::uint64_t keys = pc.keystrokes_delivered();
    while (!host.closed() && pc.keystrokes_delivered() == keys)
      pc.idle_until(pc.now() + pc::kNanosPerSecond / 100);
  }
  session.finish();
  std::fflush(stdout);
  if (host.stop_status()) return host.stop_status();
  if (host.closed()) return 0;
  return session.status(outcome);
}

}  // namespace mode13::host
