// The web player: the show and the software PC in a page, driven by the page's clock, canvas,
// Web Audio and keyboard through the real-time driver. The page (page.html) calls the functions
// below: once the show has started, mode13_frame in each animation frame, which steps the show to
// the browser's clock, draws and returns. Its show block holds the content image; `mode13 build
// SHOW -o NAME.html` puts another image into a copy of the page, which hands it to the player at
// start.
//
// The calls that step the software PC (mode13_frame, mode13_refresh_dumps) return nothing: the
// show's stack is switched through Asyncify (machine/pc/fiber_emscripten.cpp), which would hand
// the page the value of the first unwinding. The page reads their results with the calls after.

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "content/content_image.hpp"
#include "host/realtime/driver.hpp"
#include "host/session/session.hpp"
#include "host/web/canvas_view.hpp"
#include "host/web/page_audio.hpp"
#include "host/web/page_clock.hpp"
#include "host/web/page_keys.hpp"
#include "host/web/refresh_dumps.hpp"
#include "show/show.hpp"

namespace {

using namespace mode13;

// The show playing in the page: the driver and the parts it steps.
struct Playing {
  explicit Playing(host::PageKeys& keys)
      : driver({.clock = clock,
                .views = {&view},
                .audio = &audio,
                .inputs = {&keys},
                .keep_final_screen = true},
               {}) {}
  host::CanvasView view;
  host::PageAudio audio;
  host::PageClock clock;
  host::RealtimeDriver driver;
};

// What mode13_state says of the show.
enum PlayState { kFailed = -1, kEnded = 0, kPlaying = 1 };

// The player's one instance: the show, and what the page hands over beside it.
struct WebPlayer {
  Show show;
  std::vector<std::uint8_t> image;  // the content image from the page's show block
  host::PageKeys keys;
  std::array<char, 32> key_code{};  // the page writes a key's KeyboardEvent.code here
  std::unique_ptr<Playing> playing;
  int state = kEnded;
  int status = 0;
  std::string error;
  std::vector<std::uint8_t> result;  // the test hook's answer
  bool result_ok = false;
};

WebPlayer& player() {
  static WebPlayer instance;
  return instance;
}

}  // namespace

extern "C" {

// Room for the content image of `size` bytes, which the page writes there before mode13_load.
EMSCRIPTEN_KEEPALIVE std::uint8_t* mode13_image_buffer(std::size_t size) {
  player().image.assign(size, 0);
  return player().image.data();
}

// Loads the content image into the show. Returns null, or one line that says why the image
// cannot be played.
EMSCRIPTEN_KEEPALIVE const char* mode13_load() {
  WebPlayer& p = player();
  try {
    read_image(p.image, p.show.content);
    return nullptr;
  } catch (const ShowDamaged&) {
    // The page says that its show is damaged before this line.
    p.error = "its check value does not match; build the page again";
    return p.error.c_str();
  } catch (const std::exception& e) {
    p.error = e.what();
    return p.error.c_str();
  }
}

// Draws what the monitor shows before the show starts: the DOS screen.
EMSCRIPTEN_KEEPALIVE void mode13_show_first_screen() {
  const auto session = std::make_unique<host::Session>(host::SessionOptions{});
  host::CanvasView view;
  view.refresh(0, session->pc().vga());
  view.present();
}

// Starts the show in the page; mode13_frame then plays it, animation frame by animation frame,
// until it has ended and a key has dismissed its final screen, which stays on the canvas.
EMSCRIPTEN_KEEPALIVE void mode13_play() {
  WebPlayer& p = player();
  try {
    p.playing = std::make_unique<Playing>(p.keys);
    p.playing->driver.start(p.show);
    p.state = kPlaying;
  } catch (const std::exception& e) {
    p.error = e.what();
    p.state = kFailed;
  }
}

// One animation frame: the show runs to the refreshes the browser's clock has made due, the
// newest picture is drawn and the sound produced so far goes to the page.
EMSCRIPTEN_KEEPALIVE void mode13_frame() {
  WebPlayer& p = player();
  if (p.state != kPlaying) return;
  try {
    const bool going = p.playing->driver.advance();
    p.playing->view.present();
    p.playing->audio.flush();
    if (!going) {
      p.status = p.playing->driver.finish();
      p.state = kEnded;
    }
  } catch (const std::exception& e) {
    p.error = e.what();
    p.state = kFailed;
  }
}

// The studio's preview: the content image in the buffer (mode13_image_buffer) plays from its start
// at once, in place of the show playing, in a new run with its own view, sound and clock, as a
// page that was opened with it would play it. Returns null, or one line that says why the image
// cannot be played; the show playing then goes on.
EMSCRIPTEN_KEEPALIVE const char* mode13_restart() {
  WebPlayer& p = player();
  auto content = std::make_unique<ShowContent>();
  try {
    read_image(p.image, *content);
  } catch (const std::exception& e) {
    p.error = e.what();
    return p.error.c_str();
  }
  p.playing.reset();
  p.show = Show{};
  p.show.content = *content;
  mode13_play();
  return nullptr;
}

// The show played again from its start, run headless to show time `seconds` and played on from
// there (RealtimeDriver::seek): mode13_frame does the headless part a slice at a time.
EMSCRIPTEN_KEEPALIVE void mode13_seek(double seconds) {
  WebPlayer& p = player();
  if (!p.playing || p.state == kFailed || !(seconds >= 0)) return;
  const double most = static_cast<double>(pc::kNever / 2) / pc::kNanosPerSecond;
  p.playing->driver.seek(static_cast<pc::Nanos>(std::min(seconds, most) * pc::kNanosPerSecond));
  p.state = kPlaying;
}

// 1 while a seek has yet to reach its time.
EMSCRIPTEN_KEEPALIVE int mode13_seeking() {
  const WebPlayer& p = player();
  return p.playing && p.playing->driver.seeking() ? 1 : 0;
}

// The show time the player has reached, in seconds.
EMSCRIPTEN_KEEPALIVE double mode13_show_time() {
  const WebPlayer& p = player();
  return p.playing ? static_cast<double>(p.playing->driver.now()) / pc::kNanosPerSecond : 0;
}

// 1 while the show plays, 0 once it has ended (mode13_status), -1 when the player failed
// (mode13_error).
EMSCRIPTEN_KEEPALIVE int mode13_state() {
  return player().state;
}

EMSCRIPTEN_KEEPALIVE int mode13_status() {
  return player().status;
}

EMSCRIPTEN_KEEPALIVE const char* mode13_error() {
  return player().error.c_str();
}

// Where the page writes a key's KeyboardEvent.code (NUL-terminated, at most 31 bytes).
EMSCRIPTEN_KEEPALIVE char* mode13_key_code_buffer() {
  return player().key_code.data();
}

// The key in the code buffer went down with `modifiers` (page_modifier bits). Returns 1 when it
// is a BIOS key, which the show gets; the page then keeps it from the browser.
EMSCRIPTEN_KEEPALIVE int mode13_key_down(unsigned modifiers) {
  WebPlayer& p = player();
  p.key_code.back() = 0;
  return p.keys.key_down(p.key_code.data(), modifiers) ? 1 : 0;
}

// The test hook: plays the page's show headless from its start, a Space keystroke at the start of
// each retrace of `key_frames`, and keeps the refreshes of `frames` as refresh_dumps gives them
// (both lists as text, read as `mode13 run --headless` reads --dump-frames and --key-at-frame),
// for mode13_result (mode13_result_size bytes), which is null when a list is refused or the
// page's image cannot be played; mode13_error then says why.
EMSCRIPTEN_KEEPALIVE void mode13_refresh_dumps(const char* frames, const char* key_frames) {
  WebPlayer& p = player();
  p.result.clear();
  p.result_ok = false;
  try {
    const host::DumpRequest request = host::read_dump_request(frames, key_frames);
    const auto show = std::make_unique<Show>();
    read_image(p.image, show->content);
    p.result = host::refresh_dumps(*show, request);
    p.result_ok = true;
  } catch (const std::exception& e) {
    p.error = e.what();
  }
}

// The show's samples from show time 0 as it made them (at most the first 5 s), for the test
// hook: mode13_sound_samples_size of them; and how many it has made.
EMSCRIPTEN_KEEPALIVE const std::int16_t* mode13_sound_samples() {
  const WebPlayer& p = player();
  return p.playing ? p.playing->audio.first_samples().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t mode13_sound_samples_size() {
  const WebPlayer& p = player();
  return p.playing ? p.playing->audio.first_samples().size() : 0;
}

EMSCRIPTEN_KEEPALIVE double mode13_sound_made() {
  const WebPlayer& p = player();
  return p.playing ? static_cast<double>(p.playing->audio.made()) : 0;
}

// How many of those never went to the page's audio graph.
EMSCRIPTEN_KEEPALIVE double mode13_sound_dropped() {
  const WebPlayer& p = player();
  return p.playing ? static_cast<double>(p.playing->audio.dropped()) : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* mode13_result() {
  const WebPlayer& p = player();
  return p.result_ok ? p.result.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE std::size_t mode13_result_size() {
  return player().result.size();
}

}  // extern "C"
