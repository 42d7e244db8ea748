#pragma once

// The Windows player's window: the picture at 4:3 with sharp pixels, as large as the window
// allows, centred on black; resizable; Alt+Enter and F11 toggle borderless fullscreen; drawn at
// the monitor's own resolution (the process is DPI aware). Its keys wait as BIOS keystrokes until
// the driver takes them.

#include <windows.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "machine/machine_services.hpp"
#include "machine/pc/vga/render.hpp"

namespace mode13::host {

// Declares the process DPI aware, so that Windows does not scale the window's pixels: per monitor
// where Windows can (10 1703 on), else for the system's DPI (Vista on). Before the first window.
void become_dpi_aware();

class Window {
 public:
  // Opens the window, titled `title`, on the main monitor; throws HostUnavailable when it cannot.
  explicit Window(const wchar_t* title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Shows `image` (320x200 or 720x400 RGB) from now on, drawn at once.
  void show(const pc::RgbImage& image);

  // Handles the messages that have arrived, without waiting.
  void handle_messages();

  // The viewer closed the window.
  bool closed() const { return closed_; }

  // Keystrokes that wait for the show; more are dropped, as a full keyboard buffer drops them.
  static constexpr std::size_t kMaxWaiting = 64;
  std::deque<Keystroke>& keys() { return keys_; }

  bool fullscreen() const { return fullscreen_; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  // A key went down; false when it is left to Windows (Alt+F4).
  bool key_down(WPARAM w, LPARAM l);
  void toggle_fullscreen();
  void paint(HDC dc);

  HWND hwnd_ = nullptr;
  int width_ = 0, height_ = 0;         // the picture's
  std::vector<std::uint32_t> pixels_;  // top row first, 0x00RRGGBB
  bool fullscreen_ = false;
  WINDOWPLACEMENT placement_{};  // the window's before fullscreen
  bool closed_ = false;
  std::deque<Keystroke> keys_;
};

}  // namespace mode13::host
