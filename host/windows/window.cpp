#include "host/windows/window.hpp"

#include <algorithm>

#include "host/realtime/host_unavailable.hpp"
#include "host/windows/scan_keys.hpp"

namespace mode13::host {

namespace {

constexpr wchar_t kClassName[] = L"Mode13Window";

// The window's client area at 96 dots an inch; smaller where the screen's work area is.
constexpr int kClientWidth = 1280, kClientHeight = 960;

// The picture's place in a client area of w x h: 4:3, as large as fits, centred.
RECT picture_rect(int w, int h) {
  int pw = w, ph = w * 3 / 4;
  if (ph > h) {
    ph = h;
    pw = h * 4 / 3;
  }
  const int left = (w - pw) / 2, top = (h - ph) / 2;
  return {left, top, left + pw, top + ph};
}

unsigned modifiers_now() {
  const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  const auto on = [](int key) { return (GetKeyState(key) & 1) != 0; };
  unsigned m = 0;
  if (down(VK_SHIFT)) m |= win_modifier::kShift;
  if (down(VK_CONTROL)) m |= win_modifier::kCtrl;
  if (down(VK_MENU)) m |= win_modifier::kAlt;
  if (on(VK_CAPITAL)) m |= win_modifier::kCapsLock;
  if (on(VK_NUMLOCK)) m |= win_modifier::kNumLock;
  return m;
}

// A function that not every Windows has, from the DLL that has it, or null.
template <typename F>
F optional_function(const wchar_t* dll, const char* name) {
  const HMODULE module = GetModuleHandleW(dll);
  if (!module) return nullptr;
  // By way of a function type that takes nothing, which casts to any other without a warning.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

void become_dpi_aware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  using SetAware = BOOL(WINAPI*)();
  const auto per_monitor = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));  // ..._AWARE_V2
  if (const auto set =
          optional_function<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
    if (set(per_monitor)) return;
  }
  if (const auto set = optional_function<SetAware>(L"user32.dll", "SetProcessDPIAware")) set();
}

Window::Window(const wchar_t* title) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &Window::procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  wc.lpszClassName = kClassName;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw HostUnavailable("cannot open a window");

  // 1280x960 at the screen's DPI, or the largest 4:3 size that leaves a tenth of the work area.
  const HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  RECT work{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int work_w = work.right - work.left, work_h = work.bottom - work.top;
  const RECT fit = picture_rect(std::min(MulDiv(kClientWidth, dpi, 96), work_w * 9 / 10),
                                std::min(MulDiv(kClientHeight, dpi, 96), work_h * 9 / 10));
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT outer{0, 0, fit.right - fit.left, fit.bottom - fit.top};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  const int ow = outer.right - outer.left, oh = outer.bottom - outer.top;
  hwnd_ = CreateWindowExW(0, kClassName, title, style, work.left + std::max(0, (work_w - ow) / 2),
                          work.top + std::max(0, (work_h - oh) / 2), ow, oh, nullptr, nullptr,
                          instance, this);
  if (!hwnd_) throw HostUnavailable("cannot open a window");
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
}

Window::~Window() {
  if (hwnd_) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Window::show(const pc::RgbImage& image) {
  width_ = image.width;
  height_ = image.height;
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  pixels_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &image.rgb[3 * i];
    pixels_[i] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
  if (closed_) return;
  if (const HDC dc = GetDC(hwnd_)) {
    paint(dc);
    ReleaseDC(hwnd_, dc);
  }
}

void Window::handle_messages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Black around the picture, the picture stretched to its place with each of its pixels a block.
void Window::paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  const int w = client.right, h = client.bottom;
  const RECT at = picture_rect(w, h);
  if (pixels_.empty()) {
    PatBlt(dc, 0, 0, w, h, BLACKNESS);
    return;
  }
  PatBlt(dc, 0, 0, w, at.top, BLACKNESS);
  PatBlt(dc, 0, at.bottom, w, h - at.bottom, BLACKNESS);
  PatBlt(dc, 0, at.top, at.left, at.bottom - at.top, BLACKNESS);
  PatBlt(dc, at.right, at.top, w - at.right, at.bottom - at.top, BLACKNESS);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);  // each destination pixel takes one source pixel
  StretchDIBits(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, 0, 0, width_, height_,
                pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Borderless over the whole monitor, and back to the window as it was.
void Window::toggle_fullscreen() {
  if (!fullscreen_) {
    placement_.length = sizeof placement_;
    GetWindowPlacement(hwnd_, &placement_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& r = monitor.rcMonitor;
    SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(hwnd_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    fullscreen_ = true;
  } else {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowPlacement(hwnd_, &placement_);
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    fullscreen_ = false;
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

bool Window::key_down(WPARAM w, LPARAM l) {
  const bool alt = (l & (1 << 29)) != 0, repeat = (l & (1 << 30)) != 0;
  if (w == VK_F4 && alt) return false;
  if ((w == VK_RETURN && alt) || w == VK_F11) {
    if (!repeat) toggle_fullscreen();
    return true;
  }
  unsigned scan = (static_cast<unsigned>(l) >> 16) & 0xFF;
  bool extended = (l & (1 << 24)) != 0;
  if (scan == 0) {  // a key made up by a program, named by its virtual key alone
    const UINT code = MapVirtualKeyW(static_cast<UINT>(w), MAPVK_VK_TO_VSC_EX);
    scan = code & 0xFF;
    extended = (code & 0xFF00) == 0xE000;
  }
  const auto key = scan_keystroke(scan, extended, modifiers_now());
  if (key && keys_.size() < kMaxWaiting) keys_.push_back(*key);
  return true;
}

LRESULT CALLBACK Window::procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return self ? self->handle(message, w, l) : DefWindowProcW(hwnd, message, w, l);
}

LRESULT Window::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (key_down(w, l)) return 0;
      break;
    case WM_SYSKEYUP:  // Alt or F10 alone would open the window's menu and take the keys
    case WM_SYSCHAR:   // an Alt combination would beep
    case WM_CHAR:
      return 0;
    case WM_CLOSE:  // ends the run at once: the window goes now, the process right after
      closed_ = true;
      ShowWindow(hwnd_, SW_HIDE);
      return 0;
    case WM_ERASEBKGND:  // paint() draws every pixel
      return 1;
    case WM_SIZE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd_, &ps);
      paint(dc);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_SETCURSOR:  // no pointer over the picture in fullscreen
      if (fullscreen_ && LOWORD(l) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case 0x02E0: {  // WM_DPICHANGED: the window moved to a monitor of another DPI
      const RECT* r = reinterpret_cast<const RECT*>(l);
      if (!fullscreen_)
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, w, l);
}

}  // namespace mode13::host
