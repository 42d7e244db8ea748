#pragma once

// Xlib and its shared-memory extension, loaded at run time as SDL2 is (sdl_library.hpp): a
// window on an X server hands its picture over through shared memory without waiting for the
// server (x11_presenter.cpp). SDL's X11 driver has both libraries in the process already, so
// loading them costs nothing more; a window on any other display never loads them.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <optional>

namespace mode13::host {

// clang-format off
#define MODE13_X11_FUNCTIONS(X)                                                                  \
  X(XGetWindowAttributes) X(XCreateGC) X(XFreeGC) X(XFlush) X(XSync) X(XSetErrorHandler)
#define MODE13_XEXT_FUNCTIONS(X)                                                                 \
  X(XShmQueryExtension) X(XShmCreateImage) X(XShmAttach) X(XShmDetach) X(XShmPutImage)
// clang-format on

struct X11Library {
#define MODE13_X11_POINTER(name) decltype(&::name) name = nullptr;
  MODE13_X11_FUNCTIONS(MODE13_X11_POINTER)
  MODE13_XEXT_FUNCTIONS(MODE13_X11_POINTER)
#undef MODE13_X11_POINTER

  // Both libraries with every function; none when either is missing or lacks one (the window
  // then draws through SDL's surface). Like SDL2, they stay loaded until the process ends.
  static std::optional<X11Library> load();
};

}  // namespace mode13::host
