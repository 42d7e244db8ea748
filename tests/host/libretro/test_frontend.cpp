/*
 * Runs a libretro core inside the test process. The constructor maps the core, registers static
 * callbacks and initializes it; load and run then drive it, and the destructor shuts it down. Core
 * functions are looked up by name at each use, while the core's own calls find their object
 * through one file-wide pointer and record into its members. Input flows the other way: presses
 * are scheduled by run number beforehand, and the callbacks match them against the run counter
 * while retro_run executes.
 */
#include "test_frontend.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "machine/pc/vga/render.hpp"

namespace mode13::testing {

namespace {

// Callbacks dereference this without a check, so the core may only be entered between the
// constructor setting it and the destructor clearing it.
TestFrontend* active = nullptr;

}  // namespace

// Packs each RGB triple into one word: bytes 12h, 34h, 56h become 00123456h. The top byte is zero,
// which matters when whole words are compared.
CoreFrame expected_frame(const pc::VgaState& vga, std::uint64_t frame) {
  pc::RgbImage rgb;
  pc::render_rgb(vga, frame, rgb);
  CoreFrame out{static_cast<unsigned>(rgb.width), static_cast<unsigned>(rgb.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.rgb.size(); i += 3)
    out.pixels.push_back(std::uint32_t{rgb.rgb[i]} << 16 | std::uint32_t{rgb.rgb[i + 1]} << 8 |
                         rgb.rgb[i + 2]);
  return out;
}

// The cast is unchecked: F has to match the C signature of the named function exactly.
template <typename F>
F TestFrontend::entry(const char* name) const {
  void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
  if (!symbol) ADD_FAILURE() << "the core has no " << name;
  return reinterpret_cast<F>(symbol);
}

TestFrontend::TestFrontend(const std::string& core) {
  if (active) ADD_FAILURE() << "one test frontend at a time";
  // The core stays mapped after dlclose: the C++ runtime inside it allocates a pool for
  // exceptions when it is loaded and never frees it, which the leak checker would report once the
  // core's memory is gone. Every test starts the core afresh through retro_init all the same.
  handle_ = dlopen(core.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  // The handle stays null here, so ok() is false and the destructor leaves both the core and the
  // active pointer alone.
  if (!handle_) {
    ADD_FAILURE() << "dlopen " << core << ": " << dlerror();
    return;
  }
  // Set before any callback is registered, because a core may call environment from inside
  // retro_set_environment.
  active = this;
  if (entry<unsigned (*)()>("retro_api_version")() != kRetroApiVersion)
    ADD_FAILURE() << "the core's API version is not 1";
  entry<void (*)(retro_environment_t)>("retro_set_environment")(environment);
  entry<void (*)(retro_video_refresh_t)>("retro_set_video_refresh")(video);
  entry<void (*)(retro_audio_sample_batch_t)>("retro_set_audio_sample_batch")(audio);
  entry<void (*)(retro_input_poll_t)>("retro_set_input_poll")(input_poll);
  entry<void (*)(retro_input_state_t)>("retro_set_input_state")(input_state);
  entry<void (*)()>("retro_init")();
}

TestFrontend::~TestFrontend() {
  if (!handle_) return;
  // Only a game whose load succeeded is unloaded. The active pointer is cleared last, so log lines
  // sent during shutdown still find their object.
  if (loaded_) entry<void (*)()>("retro_unload_game")();
  entry<void (*)()>("retro_deinit")();
  dlclose(handle_);
  active = nullptr;
}

bool TestFrontend::load(const std::string& path) {
  const retro_game_info game{path.c_str(), nullptr, 0, nullptr};
  loaded_ = entry<bool (*)(const retro_game_info*)>("retro_load_game")(&game);
  return loaded_;
}

// Keys scheduled for the same run are delivered in the order they were added, as a multimap keeps
// equal keys in insertion order.
void TestFrontend::key_at_run(std::uint64_t run, unsigned keycode, std::uint16_t modifiers) {
  keys_.emplace(run, std::pair{keycode, modifiers});
}

void TestFrontend::pad_at_runs(std::uint64_t from, std::uint64_t to, unsigned id) {
  pad_.push_back({from, to, id});
}

void TestFrontend::run() {
  // Counted before the call, so polls inside the first retro_run see 1.
  ++runs_;
  entry<void (*)()>("retro_run")();
}

// Schedules are kept, so keys and pad holds apply again as the count restarts. Logs, messages,
// geometries and the last frame also remain.
void TestFrontend::reset() {
  runs_ = 0;
  frames_.clear();
  samples_.clear();
  entry<void (*)()>("retro_reset")();
}

retro_system_info TestFrontend::system_info() const {
  retro_system_info info{};
  entry<void (*)(retro_system_info*)>("retro_get_system_info")(&info);
  return info;
}

retro_system_av_info TestFrontend::av_info() const {
  retro_system_av_info info{};
  entry<void (*)(retro_system_av_info*)>("retro_get_system_av_info")(&info);
  return info;
}

std::size_t TestFrontend::serialize_size() const {
  return entry<std::size_t (*)()>("retro_serialize_size")();
}

bool TestFrontend::environment(unsigned cmd, void* data) {
  TestFrontend& f = *active;
  switch (cmd) {
    case kRetroEnvGetLogInterface:
      static_cast<retro_log_callback*>(data)->log = log;
      return true;
    case kRetroEnvSetPixelFormat:
      f.format_ = *static_cast<const retro_pixel_format*>(data);
      return true;
    case kRetroEnvSetKeyboardCallback:
      f.keyboard_ = static_cast<const retro_keyboard_callback*>(data)->callback;
      return true;
    case kRetroEnvSetGeometry:
      f.geometries_.push_back(*static_cast<const retro_game_geometry*>(data));
      return true;
    case kRetroEnvSetMessage:
      f.messages_.emplace_back(static_cast<const retro_message*>(data)->msg);
      return true;
    case kRetroEnvSetInputDescriptors:
      return true;
    default:
      // False tells the core that the request is not supported.
      return false;
  }
}

void TestFrontend::video(const void* data, unsigned width, unsigned height, std::size_t pitch) {
  TestFrontend& f = *active;
  CoreFrame frame{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
  EXPECT_GE(pitch, std::size_t{width} * 4);
  // Pitch is in bytes and may exceed the row: at width 320 and pitch 1536, row 1 is read from byte
  // 1536 and stored from pixel 320.
  for (unsigned y = 0; y < height; ++y)
    std::memcpy(frame.pixels.data() + std::size_t{y} * width,
                static_cast<const std::uint8_t*>(data) + y * pitch, std::size_t{width} * 4);
  // The copy has to come before the move, which empties the local frame.
  if (f.keep_frames_) f.frames_.push_back(frame);
  f.last_ = std::move(frame);
}

std::size_t TestFrontend::audio(const std::int16_t* data, std::size_t frames) {
  // A frame is a left and right pair, so 800 frames append 1600 values.
  active->samples_.insert(active->samples_.end(), data, data + frames * 2);
  return frames;
}

void TestFrontend::input_poll() {
  TestFrontend& f = *active;
  const auto [first, last] = f.keys_.equal_range(f.runs_);
  for (auto k = first; k != last; ++k) {
    // Without a registered callback the key is lost, not postponed: later runs look up other
    // numbers.
    if (!f.keyboard_) continue;
    f.keyboard_(true, k->second.first, 0, k->second.second);
    f.keyboard_(false, k->second.first, 0, k->second.second);
  }
}

std::int16_t TestFrontend::input_state(unsigned port, unsigned device, unsigned, unsigned id) {
  const TestFrontend& f = *active;
  if (port != 0 || device != kRetroDeviceJoypad) return 0;
  // Both ends count: a hold from 5 to 7 reads as pressed in runs 5, 6 and 7.
  for (const PadHold& hold : f.pad_)
    if (hold.id == id && f.runs_ >= hold.from && f.runs_ <= hold.to) return 1;
  return 0;
}

void TestFrontend::log(retro_log_level level, const char* fmt, ...) {
  char line[2048];
  va_list args;
  va_start(args, fmt);
  // Text beyond 2047 characters is cut off.
  std::vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  static constexpr const char* kLevels[] = {"DEBUG", "INFO", "WARN", "ERROR"};
  // The mask keeps the index within the four names whatever level arrives.
  std::string text = kLevels[level & 3];
  text += ' ';
  text += line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  active->log_.push_back(text);
}

}  // namespace mode13::testing
