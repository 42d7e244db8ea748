// The libretro core: every Mode13 show in a libretro frontend. The frontend loads this library,
// hands over its callbacks and the content's path, and calls retro_run once a refresh; the core
// plays one refresh of the show each time (core_player.hpp), exactly as `mode13 run --headless`
// plays it, and hands the frontend its picture, its sound and, before the next, the keys.
//
// The frontend's calls carry no context, so the core's state is the one static instance below.

#include <cstdio>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "host/libretro/core_content.hpp"
#include "host/libretro/core_player.hpp"
#include "host/libretro/libretro_abi.hpp"
#include "host/libretro/retro_keys.hpp"
#include "machine/pc/keyboard.hpp"
#include "machine/pc/timing.hpp"
#include "tools/common/notices.hpp"

namespace {

using namespace mode13;

// The core carries Mode13's licence and the notices of the libraries it links in, as the
// players do.
[[gnu::used]] const unsigned char* const kCarriedNotices = tools::kNoticesText;

// Keystrokes that wait for the next refresh; more are dropped, as a full keyboard buffer drops
// them.
constexpr std::size_t kMaxWaitingKeys = 64;

// How long a message stays on the frontend's screen, in refreshes: 6 s.
constexpr unsigned kMessageFrames = 420;

struct Core {
  retro_environment_t environment = nullptr;
  retro_video_refresh_t video = nullptr;
  retro_audio_sample_batch_t audio = nullptr;
  retro_input_poll_t input_poll = nullptr;
  retro_input_state_t input_state = nullptr;
  retro_log_printf_t log = nullptr;

  host::CorePlayer player;
  bool loaded = false;
  std::deque<Keystroke> keys;     // from the keyboard callback, for the next refresh
  bool keyboard_pressed = false;  // a keyboard key came since the last refresh
  bool pad_down = false;          // Start or A was held at the last refresh
  int width = pc::kTextWidth;
  int height = pc::kTextHeight;
};

Core& core() {
  static Core instance;
  return instance;
}

void say(retro_log_level level, const std::string& line) {
  const Core& c = core();
  if (c.log)
    c.log(level, "[mode13] %s\n", line.c_str());
  else
    std::fprintf(stderr, "mode13_libretro: %s\n", line.c_str());
}

void show_message(const std::string& text) {
  const Core& c = core();
  if (!c.environment) return;
  retro_message message{text.c_str(), kMessageFrames};
  c.environment(kRetroEnvSetMessage, &message);
}

// What the frontend is told to expect: the text mode's size at first, up to 720x400, at 4:3.
retro_game_geometry geometry(int width, int height) {
  return {static_cast<unsigned>(width), static_cast<unsigned>(height),
          static_cast<unsigned>(pc::kTextWidth), static_cast<unsigned>(pc::kTextHeight),
          4.0f / 3.0f};
}

void on_key(bool down, unsigned keycode, std::uint32_t /*character*/, std::uint16_t modifiers) {
  if (!down) return;
  const std::optional<Keystroke> key = host::retro_keystroke(keycode, modifiers);
  if (!key) return;
  Core& c = core();
  c.keyboard_pressed = true;
  if (c.keys.size() < kMaxWaitingKeys) c.keys.push_back(*key);
}

// The pad's Start or A, pressed since the last refresh, is "a key": Space, the keystroke the
// other players' key options give. Frontends also map keyboard keys to the pad, so a pad press
// that comes with a keyboard key is that same key and adds none.
void press_pad_key(Core& c) {
  bool down = false;
  if (c.input_state)
    down = c.input_state(0, kRetroDeviceJoypad, 0, kRetroJoypadStart) != 0 ||
           c.input_state(0, kRetroDeviceJoypad, 0, kRetroJoypadA) != 0;
  if (down && !c.pad_down && !c.keyboard_pressed) c.player.press_key(pc::kSpaceKey);
  c.pad_down = down;
}

void take_keys(Core& c) {
  if (c.input_poll) c.input_poll();  // the frontend may call on_key from here
  press_pad_key(c);
  for (const Keystroke& key : c.keys) c.player.press_key(key);
  c.keys.clear();
  c.keyboard_pressed = false;
}

void send_picture(Core& c) {
  const host::FramePixels& picture = c.player.picture();
  if (picture.width() != c.width || picture.height() != c.height) {
    c.width = picture.width();
    c.height = picture.height();
    retro_game_geometry g = geometry(c.width, c.height);
    if (c.environment) c.environment(kRetroEnvSetGeometry, &g);
  }
  if (c.video)
    c.video(picture.data(), static_cast<unsigned>(picture.width()),
            static_cast<unsigned>(picture.height()), picture.pitch());
}

void send_sound(const Core& c) {
  if (!c.audio) return;
  const std::span<const std::int16_t> samples = c.player.samples();
  std::size_t frames = samples.size() / 2;
  const std::int16_t* at = samples.data();
  // A frontend may take fewer frames than it is given; a frontend that takes none is done.
  while (frames > 0) {
    const std::size_t taken = c.audio(at, frames);
    if (taken == 0 || taken > frames) break;
    at += taken * 2;
    frames -= taken;
  }
}

void fail(Core& c, const std::string& why) {
  say(RETRO_LOG_ERROR, why);
  show_message(why);
  c.player.show_errors({why});
}

}  // namespace

extern "C" {

unsigned retro_api_version() {
  return kRetroApiVersion;
}

void retro_set_environment(retro_environment_t environment) {
  Core& c = core();
  c.environment = environment;
  retro_log_callback log{nullptr};
  c.log = environment(kRetroEnvGetLogInterface, &log) ? log.log : nullptr;
  static constexpr retro_input_descriptor kDescriptors[] = {
      {0, kRetroDeviceJoypad, 0, kRetroJoypadStart, "A key"},
      {0, kRetroDeviceJoypad, 0, kRetroJoypadA, "A key"},
      {0, 0, 0, 0, nullptr},
  };
  environment(kRetroEnvSetInputDescriptors, const_cast<retro_input_descriptor*>(kDescriptors));
  retro_keyboard_callback keyboard{on_key};
  environment(kRetroEnvSetKeyboardCallback, &keyboard);
}

void retro_set_video_refresh(retro_video_refresh_t video) {
  core().video = video;
}

void retro_set_audio_sample(retro_audio_sample_t) {}  // the batch callback takes the sound

void retro_set_audio_sample_batch(retro_audio_sample_batch_t audio) {
  core().audio = audio;
}

void retro_set_input_poll(retro_input_poll_t poll) {
  core().input_poll = poll;
}

void retro_set_input_state(retro_input_state_t state) {
  core().input_state = state;
}

void retro_init() {}

void retro_deinit() {
  retro_unload_game();
}

void retro_get_system_info(retro_system_info* info) {
  // A show folder comes as its show.toml; a built intro for Linux has no extension of its own, so
  // frontends that filter by extension show it only when told to show every file.
  *info = {"Mode13", MODE13_VERSION, "show|toml|html|htm|exe", true, false};
}

void retro_get_system_av_info(retro_system_av_info* info) {
  const Core& c = core();
  info->geometry = geometry(c.width, c.height);
  // The monitor's 125875/1796 Hz (70.0863 Hz) and the speaker's 48 kHz.
  info->timing = {pc::kRefreshRate.hz(), static_cast<double>(pc::SpeakerSynth::kSampleRate)};
}

void retro_set_controller_port_device(unsigned, unsigned) {}

bool retro_load_game(const retro_game_info* game) {
  Core& c = core();
  retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
  if (!c.environment || !c.environment(kRetroEnvSetPixelFormat, &format)) {
    say(RETRO_LOG_ERROR, "the frontend cannot show XRGB8888 pixels");
    return false;
  }
  if (!game || !game->path) {
    say(RETRO_LOG_ERROR,
        "no content was given: the core plays a .show, a built intro or a "
        "show folder's show.toml");
    return false;
  }
  host::CoreContent loaded = host::load_core_content(game->path);
  for (const std::string& line : loaded.warnings) say(RETRO_LOG_WARN, line);
  if (loaded.content) {
    c.player.play(*loaded.content);
  } else {
    // The errors stay on the screen, so that the viewer can read where they are.
    for (const std::string& line : loaded.errors) say(RETRO_LOG_ERROR, line);
    show_message(loaded.errors.front());
    c.player.show_errors(loaded.errors);
  }
  c.width = pc::kTextWidth;
  c.height = pc::kTextHeight;
  c.keys.clear();
  c.pad_down = false;
  c.loaded = true;
  return true;
}

bool retro_load_game_special(unsigned, const retro_game_info*, std::size_t) {
  return false;
}

void retro_unload_game() {
  Core& c = core();
  c.player.clear();
  c.keys.clear();
  c.loaded = false;
}

void retro_reset() {
  Core& c = core();
  c.player.restart();
  c.keys.clear();
}

void retro_run() {
  Core& c = core();
  if (!c.loaded) return;
  try {
    c.player.next_refresh();
  } catch (const std::exception& e) {
    fail(c, std::string("the show stopped: ") + e.what());
    c.player.next_refresh();
  }
  take_keys(c);
  send_picture(c);
  send_sound(c);
}

// No save states: the show's own stack (its calls and locals, on a fiber of its own) cannot be
// written out and read back portably, so the core has no state to give. A size of 0 tells the
// frontend so.
std::size_t retro_serialize_size() {
  return 0;
}

bool retro_serialize(void*, std::size_t) {
  return false;
}

bool retro_unserialize(const void*, std::size_t) {
  return false;
}

void retro_cheat_reset() {}

void retro_cheat_set(unsigned, bool, const char*) {}

unsigned retro_get_region() {
  return kRetroRegionNtsc;
}

void* retro_get_memory_data(unsigned) {
  return nullptr;
}

std::size_t retro_get_memory_size(unsigned) {
  return 0;
}

}  // extern "C"
