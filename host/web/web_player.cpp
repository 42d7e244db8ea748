// The web player: the show and the software PC in a page, driven by the page's clock, canvas,
// Web Audio and keyboard through the real-time driver. The page (page.html) calls the functions
// below. Its show block holds the content image; `mode13 build SHOW -o NAME.html` puts another
// image into a copy of the page, which hands it to the player at start.

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/content_image.hpp"
#include "host/realtime/driver.hpp"
#include "host/web/canvas_view.hpp"
#include "host/web/page_audio.hpp"
#include "host/web/page_clock.hpp"
#include "host/web/page_keys.hpp"
#include "host/web/refresh_dumps.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show.hpp"

namespace {

using namespace mode13;

// The player's one instance: the show, and what the page hands over beside it.
struct WebPlayer {
  Show show;
  std::vector<std::uint8_t> image;  // the content image from the page's show block
  host::PageKeys keys;
  std::array<char, 32> key_code{};  // the page writes a key's KeyboardEvent.code here
  std::string error;
  std::vector<std::uint8_t> result;  // the test hook's answer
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
  const auto pc = std::make_unique<pc::SoftwarePc>();
  host::CanvasView view;
  view.refresh(0, pc->vga());
  view.present();
}

// Plays the show in the page until it has ended and a key has dismissed its final screen, which
// stays on the canvas. The page calls it once, asynchronously: it returns to the browser at each
// wait. Returns the show's exit status, or -1 (with mode13_error) when the player failed.
EMSCRIPTEN_KEEPALIVE int mode13_play() {
  WebPlayer& p = player();
  try {
    host::CanvasView view;
    host::PageAudio audio;
    host::PageClock clock([&] {
      view.present();
      audio.flush();
    });
    host::RealtimeDriver driver({.clock = clock,
                                 .views = {&view},
                                 .audio = &audio,
                                 .inputs = {&p.keys},
                                 .keep_final_screen = true});
    const int status = driver.run(p.show, {});
    view.present();
    audio.flush();
    return status;
  } catch (const std::exception& e) {
    p.error = e.what();
    return -1;
  }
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

// The test hook: plays the page's show headless from its start with a Space keystroke at the
// start of each of the `key_count` retraces `key_frames`, and answers the `frame_count` refreshes
// `frames` as refresh_dumps gives them (mode13_result_size bytes). Null when the page's image
// cannot be played.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* mode13_refresh_dumps(const std::uint32_t* frames,
                                                              int frame_count,
                                                              const std::uint32_t* key_frames,
                                                              int key_count) {
  WebPlayer& p = player();
  try {
    const auto show = std::make_unique<Show>();
    read_image(p.image, show->content);
    std::vector<pc::Nanos> key_times;
    for (const std::uint32_t f : std::span(key_frames, static_cast<std::size_t>(key_count)))
      key_times.push_back(pc::retrace_start_ns(f));
    p.result = host::refresh_dumps(*show, std::span(frames, static_cast<std::size_t>(frame_count)),
                                   key_times);
    return p.result.data();
  } catch (const std::exception& e) {
    p.error = e.what();
    p.result.clear();
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE std::size_t mode13_result_size() {
  return player().result.size();
}

}  // extern "C"
