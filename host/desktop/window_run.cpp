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
#include "host/output/dated_file_name.hpp"
#include "host/output/frame_files.hpp"
#include "host/output/gif_recorder.hpp"
#include "host/realtime/interactive_run.hpp"
#include "host/realtime/pacer.hpp"
#include "host/realtime/stop_signals.hpp"
#include "host/session/session.hpp"
#include "io/atomic_file.hpp"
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

  WindowHost(Window& window, AudioOut* audio, StopSignals& signals, ContentWatch* watch)
      : window_(window), audio_(audio), signals_(signals), watch_(watch) {}

  void attach(pc::SoftwarePc& pc) { pc_ = &pc; }
  // A run starts at show time 0: the pacing, the sound and the picture start afresh.
  void start() {
    pacer_.start();
    synth_ = pc::SpeakerSynth{};
    redraw_ = true;
  }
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
    if (watch_ && !reload_) {
      if (!next_) next_ = std::make_unique<ShowContent>();
      if (watch_->poll(*next_)) {
        reload_ = true;
        pc_->request_stop();
      }
    }
  }

  bool reload_pending() const { return reload_; }

  // Puts the new content into `show` with its working state as at program start.
  void take_reload(Show& show) {
    finish();  // a clip ends with the show it shows
    show = Show{};
    show.content = *next_;
    reload_ = false;
  }

  void refresh(std::uint64_t frame, const pc::VgaState& screen) override {
    if (clip_ && frame % 2 == 1) clip_->gif.add(screen, frame, pc::retrace_start_ns(frame - 1));
    // Once a second the whole window is drawn again, which repairs anything the display server
    // dropped (drawing that reached the window before it was mapped, say).
    if (frame % kFullRedrawFrames == 0) {
      window_.invalidate();
      redraw_ = true;
    }
    if (shown_frame_ && !redraw_ && pc::shows_same(screen, frame, shown_, shown_frame_)) return;
    shown_ = screen;
    shown_frame_ = frame;
    redraw_ = false;
    pc::render_rgb(screen, frame, image_);
    window_.show(image_);
  }

  // A clip still running when the show's window goes is kept.
  void finish() {
    if (clip_) toggle_clip();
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
            redraw_ = true;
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
      redraw_ = true;
      return;
    }
    // F12 saves the picture on screen, F9 starts and stops a GIF clip; neither reaches the show.
    if (key.scancode == SDL_SCANCODE_F12) {
      if (shown_frame_) save_picture();
      return;
    }
    if (key.scancode == SDL_SCANCODE_F9) {
      toggle_clip();
      return;
    }
    if (const auto stroke = bios_keystroke(key)) pc_->press_key(*stroke);
  }

  void save_picture() {
    try {
      const std::string path = dated_file_name("png");
      write_screenshot_png(path, shown_, shown_frame_, 1);
      std::fprintf(stderr, "mode13: saved %s\n", path.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mode13: no picture saved: %s\n", e.what());
    }
  }

  void toggle_clip() {
    try {
      if (!clip_) {
        clip_ = std::make_unique<Clip>(dated_file_name("gif"));
        std::fprintf(stderr, "mode13: recording %s (F9 stops)\n", clip_->file.path().c_str());
        return;
      }
      std::unique_ptr<Clip> clip = std::move(clip_);
      clip->gif.finish(pc_->now());
      clip->file.commit();
      std::fprintf(stderr, "mode13: saved %s (%zu frames)\n", clip->file.path().c_str(),
                   clip->gif.frames_written());
    } catch (const std::exception& e) {
      clip_.reset();
      std::fprintf(stderr, "mode13: no clip saved: %s\n", e.what());
    }
  }

  // A clip of what plays, 640x400 so that text and graphics both fit without loss.
  struct Clip {
    explicit Clip(const std::string& path)
        : file(path), gif(file.stream(), GifCanvas::for_recording(true, 1)) {}
    io::AtomicFile file;
    GifRecorder gif;
  };

  Window& window_;
  AudioOut* audio_;
  StopSignals& signals_;
  ContentWatch* watch_;
  std::unique_ptr<ShowContent> next_;  // content the watch gave, for the next run
  bool reload_ = false;
  pc::SoftwarePc* pc_ = nullptr;
  Pacer pacer_;
  pc::SpeakerSynth synth_;
  std::vector<std::int16_t> samples_;
  pc::RgbImage image_;
  pc::VgaState shown_;
  std::uint64_t shown_frame_ = 0;  // 0: nothing shown yet
  bool redraw_ = true;
  std::unique_ptr<Clip> clip_;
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
  WindowHost host(window, audio.get(), signals, options.watch);
  for (;;) {
    pc::SoftwarePc pc(&host, session.trace());
    host.attach(pc);
    session.set_up(pc);
    host.start();
    const pc::RunOutcome outcome = session.play(pc, show);

    // The window keeps the final screen, as a DOS screen would, until a key or the close button.
    if (outcome.end == pc::RunOutcome::End::exited && !host.closed() && !host.reload_pending()) {
      const std::uint64_t keys = pc.keystrokes_delivered();
      while (!host.closed() && !host.reload_pending() && pc.keystrokes_delivered() == keys)
        pc.idle_until(pc.now() + pc::kNanosPerSecond / 100);
    }
    if (host.reload_pending() && !host.closed()) {
      host.take_reload(show);
      continue;
    }
    host.finish();
    session.finish();
    std::fflush(stdout);
    if (host.stop_status()) return host.stop_status();
    if (host.closed()) return 0;
    return session.status(outcome);
  }
}

}  // namespace mode13::host
