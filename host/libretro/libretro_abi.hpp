#pragma once

// What the core needs of the libretro API, declared here from its public documentation: the
// entry points a frontend calls, the callbacks it hands over, the structures they pass, and the
// numbers of the environment commands, pixel format, devices and keys the core uses. The layout
// and the numbers are the documented libretro ABI (API version 1): C structs, C calling
// convention, `bool` as C99's, `unsigned` 32 bits.

#include <cstddef>
#include <cstdint>

extern "C" {

inline constexpr unsigned kRetroApiVersion = 1;

// Environment commands (retro_environment_t's `cmd`).
inline constexpr unsigned kRetroEnvSetMessage = 6;            // const retro_message*
inline constexpr unsigned kRetroEnvSetPixelFormat = 10;       // const retro_pixel_format*
inline constexpr unsigned kRetroEnvSetInputDescriptors = 11;  // const retro_input_descriptor*
inline constexpr unsigned kRetroEnvSetKeyboardCallback = 12;  // const retro_keyboard_callback*
inline constexpr unsigned kRetroEnvGetLogInterface = 27;      // retro_log_callback*
inline constexpr unsigned kRetroEnvSetGeometry = 37;          // const retro_game_geometry*

enum retro_pixel_format : int {
  RETRO_PIXEL_FORMAT_0RGB1555 = 0,
  RETRO_PIXEL_FORMAT_XRGB8888 = 1,  // a uint32_t a pixel, 0x00RRGGBB
  RETRO_PIXEL_FORMAT_RGB565 = 2,
};

enum retro_log_level : int {
  RETRO_LOG_DEBUG = 0,
  RETRO_LOG_INFO = 1,
  RETRO_LOG_WARN = 2,
  RETRO_LOG_ERROR = 3,
};

// Devices and the RetroPad's buttons (retro_input_state_t's `device` and `id`).
inline constexpr unsigned kRetroDeviceJoypad = 1;
inline constexpr unsigned kRetroDeviceKeyboard = 3;
inline constexpr unsigned kRetroJoypadB = 0;
inline constexpr unsigned kRetroJoypadStart = 3;
inline constexpr unsigned kRetroJoypadA = 8;

inline constexpr unsigned kRetroRegionNtsc = 0;

// Key codes of the keyboard callback (retro_key). Printable keys and Backspace (8), Tab (9),
// Return (13), Escape (27) and Delete (127) are their ASCII codes, letters in lower case; the
// others follow from 256 in the documented order.
namespace retrok {
inline constexpr unsigned kBackspace = 8;
inline constexpr unsigned kTab = 9;
inline constexpr unsigned kReturn = 13;
inline constexpr unsigned kEscape = 27;
inline constexpr unsigned kSpace = 32;
inline constexpr unsigned kDelete = 127;
inline constexpr unsigned kKeypad0 = 256;  // 256-265: keypad 0-9
inline constexpr unsigned kKeypadPeriod = 266;
inline constexpr unsigned kKeypadDivide = 267;
inline constexpr unsigned kKeypadMultiply = 268;
inline constexpr unsigned kKeypadMinus = 269;
inline constexpr unsigned kKeypadPlus = 270;
inline constexpr unsigned kKeypadEnter = 271;
inline constexpr unsigned kUp = 273;
inline constexpr unsigned kDown = 274;
inline constexpr unsigned kRight = 275;
inline constexpr unsigned kLeft = 276;
inline constexpr unsigned kInsert = 277;
inline constexpr unsigned kHome = 278;
inline constexpr unsigned kEnd = 279;
inline constexpr unsigned kPageUp = 280;
inline constexpr unsigned kPageDown = 281;
inline constexpr unsigned kF1 = 282;  // 282-296: F1-F15
}  // namespace retrok

// The modifier bits of a keyboard event (retro_mod).
namespace retrokmod {
inline constexpr std::uint16_t kShift = 0x01;
inline constexpr std::uint16_t kCtrl = 0x02;
inline constexpr std::uint16_t kAlt = 0x04;
inline constexpr std::uint16_t kMeta = 0x08;
inline constexpr std::uint16_t kNumLock = 0x10;
inline constexpr std::uint16_t kCapsLock = 0x20;
inline constexpr std::uint16_t kScrollLock = 0x40;
}  // namespace retrokmod

struct retro_message {
  const char* msg;
  unsigned frames;  // how long the frontend shows it
};

struct retro_input_descriptor {
  unsigned port;
  unsigned device;
  unsigned index;
  unsigned id;
  const char* description;  // a list ends with an entry whose description is null
};

using retro_keyboard_event_t = void (*)(bool down, unsigned keycode, std::uint32_t character,
                                        std::uint16_t key_modifiers);
struct retro_keyboard_callback {
  retro_keyboard_event_t callback;
};

using retro_log_printf_t = void (*)(retro_log_level level, const char* fmt, ...);
struct retro_log_callback {
  retro_log_printf_t log;
};

struct retro_system_info {
  const char* library_name;
  const char* library_version;
  const char* valid_extensions;  // '|'-separated, without dots
  bool need_fullpath;            // retro_game_info::path is given, data and size are not
  bool block_extract;
};

struct retro_game_geometry {
  unsigned base_width;
  unsigned base_height;
  unsigned max_width;
  unsigned max_height;
  float aspect_ratio;
};

struct retro_system_timing {
  double fps;
  double sample_rate;
};

struct retro_system_av_info {
  retro_game_geometry geometry;
  retro_system_timing timing;
};

struct retro_game_info {
  const char* path;
  const void* data;
  std::size_t size;
  const char* meta;
};

using retro_environment_t = bool (*)(unsigned cmd, void* data);
using retro_video_refresh_t = void (*)(const void* data, unsigned width, unsigned height,
                                       std::size_t pitch);
using retro_audio_sample_t = void (*)(std::int16_t left, std::int16_t right);
using retro_audio_sample_batch_t = std::size_t (*)(const std::int16_t* data, std::size_t frames);
using retro_input_poll_t = void (*)();
using retro_input_state_t = std::int16_t (*)(unsigned port, unsigned device, unsigned index,
                                             unsigned id);

// The entry points, the only symbols the core exports (exports.map).
#define MODE13_RETRO_API __attribute__((visibility("default")))
MODE13_RETRO_API void retro_set_environment(retro_environment_t);
MODE13_RETRO_API void retro_set_video_refresh(retro_video_refresh_t);
MODE13_RETRO_API void retro_set_audio_sample(retro_audio_sample_t);
MODE13_RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t);
MODE13_RETRO_API void retro_set_input_poll(retro_input_poll_t);
MODE13_RETRO_API void retro_set_input_state(retro_input_state_t);
MODE13_RETRO_API void retro_init();
MODE13_RETRO_API void retro_deinit();
MODE13_RETRO_API unsigned retro_api_version();
MODE13_RETRO_API void retro_get_system_info(retro_system_info* info);
MODE13_RETRO_API void retro_get_system_av_info(retro_system_av_info* info);
MODE13_RETRO_API void retro_set_controller_port_device(unsigned port, unsigned device);
MODE13_RETRO_API void retro_reset();
MODE13_RETRO_API void retro_run();
MODE13_RETRO_API std::size_t retro_serialize_size();
MODE13_RETRO_API bool retro_serialize(void* data, std::size_t size);
MODE13_RETRO_API bool retro_unserialize(const void* data, std::size_t size);
MODE13_RETRO_API void retro_cheat_reset();
MODE13_RETRO_API void retro_cheat_set(unsigned index, bool enabled, const char* code);
MODE13_RETRO_API bool retro_load_game(const retro_game_info* game);
MODE13_RETRO_API bool retro_load_game_special(unsigned game_type, const retro_game_info* info,
                                              std::size_t num_info);
MODE13_RETRO_API void retro_unload_game();
MODE13_RETRO_API unsigned retro_get_region();
MODE13_RETRO_API void* retro_get_memory_data(unsigned id);
MODE13_RETRO_API std::size_t retro_get_memory_size(unsigned id);
#undef MODE13_RETRO_API

}  // extern "C"
