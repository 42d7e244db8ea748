#pragma once

// A small libretro frontend of the tests' own: it loads the core with dlopen, hands it callbacks
// that keep everything it gives (pictures, samples, log lines, messages, geometry), and runs it
// refresh by refresh, with keyboard keys and pad buttons at chosen refreshes. The core's calls
// carry no context, so one frontend at a time is active.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/libretro/libretro_abi.hpp"
#include "machine/pc/vga/vga_state.hpp"

namespace mode13::testing {

inline const std::string kLibretroCore = MODE13_LIBRETRO_CORE;

struct CoreFrame {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint32_t> pixels;  // XRGB8888, rows packed
};

// Refresh `frame` of `vga` as the core should hand it over: render_rgb's pixels in XRGB8888.
CoreFrame expected_frame(const pc::VgaState& vga, std::uint64_t frame);

class TestFrontend {
 public:
  explicit TestFrontend(const std::string& core = kLibretroCore);  // ADD_FAILURE if it cannot
  ~TestFrontend();
  TestFrontend(const TestFrontend&) = delete;
  TestFrontend& operator=(const TestFrontend&) = delete;

  bool ok() const { return handle_ != nullptr; }
  bool load(const std::string& path);  // retro_load_game with the path, as need_fullpath asks

  // A key goes down (and up) in the keyboard callback during the input poll of run `run` (runs
  // count from 1); the pad's button is held during the polls of runs [from, to].
  void key_at_run(std::uint64_t run, unsigned keycode, std::uint16_t modifiers = 0);
  void pad_at_runs(std::uint64_t from, std::uint64_t to, unsigned id);

  void run();  // one retro_run
  void reset();

  std::uint64_t runs() const { return runs_; }
  const std::vector<CoreFrame>& frames() const { return frames_; }  // one a run
  void keep_frames(bool keep) { keep_frames_ = keep; }              // else only the last
  const CoreFrame& last_frame() const { return last_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }  // stereo frames
  const std::vector<std::string>& log() const { return log_; }           // "LEVEL text"
  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<retro_game_geometry>& geometries() const { return geometries_; }
  retro_pixel_format pixel_format() const { return format_; }
  bool keyboard_callback_set() const { return keyboard_ != nullptr; }

  // The core's own entry points, for the tests of what it reports.
  retro_system_info system_info() const;
  retro_system_av_info av_info() const;
  std::size_t serialize_size() const;

 private:
  static bool environment(unsigned cmd, void* data);
  static void video(const void* data, unsigned width, unsigned height, std::size_t pitch);
  static std::size_t audio(const std::int16_t* data, std::size_t frames);
  static void input_poll();
  static std::int16_t input_state(unsigned port, unsigned device, unsigned index, unsigned id);
  static void log(retro_log_level level, const char* fmt, ...);
  template <typename F>
  F entry(const char* name) const;

  void* handle_ = nullptr;
  bool loaded_ = false;
  retro_keyboard_event_t keyboard_ = nullptr;
  retro_pixel_format format_ = RETRO_PIXEL_FORMAT_0RGB1555;
  std::uint64_t runs_ = 0;
  bool keep_frames_ = true;
  std::vector<CoreFrame> frames_;
  CoreFrame last_;
  std::vector<std::int16_t> samples_;
  std::vector<std::string> log_;
  std::vector<std::string> messages_;
  std::vector<retro_game_geometry> geometries_;
  std::multimap<std::uint64_t, std::pair<unsigned, std::uint16_t>> keys_;
  struct PadHold {
    std::uint64_t from, to;
    unsigned id;
  };
  std::vector<PadHold> pad_;
};

}  // namespace mode13::testing
