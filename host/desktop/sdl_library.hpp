#pragma once

// SDL2, loaded when a window is wanted (dlopen of libSDL2-2.0.so.0) rather than linked: a
// program built here starts on any Linux machine with glibc, and where SDL2 is missing it plays
// in the terminal instead. The window's code calls SDL only through this table; SDL's headers
// give the types, constants and signatures. SDL 2.0.5 and later have every function in it.

#include <SDL.h>

// From SDL_syswm.h, which brings in the display systems' own headers: only x11_presenter.cpp
// includes it.
struct SDL_SysWMinfo;
extern "C" SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

namespace mode13::host {

// The SDL functions that the window, its pictures, its events and its sound call, each named
// without its SDL_ prefix (SDL_BlitSurface is SDL's macro for UpperBlit).
// clang-format off
#define MODE13_SDL_FUNCTIONS(X)                                                                  \
  /* start-up, hints, events */                                                                  \
  X(InitSubSystem) X(QuitSubSystem) X(SetHint) X(GetCurrentVideoDriver) X(PollEvent)            \
  /* the window and its surface */                                                               \
  X(CreateWindow) X(DestroyWindow) X(GetWindowFlags) X(GetWindowID) X(SetWindowFullscreen)       \
  X(GetWindowSurface) X(UpdateWindowSurfaceRects) X(CreateRGBSurfaceWithFormat) X(FreeSurface)   \
  X(LockSurface) X(UnlockSurface) X(UpperBlit) X(GetWindowSize) X(GetWindowWMInfo)               \
  /* the GPU */                                                                                  \
  X(CreateRenderer) X(DestroyRenderer) X(GetRendererInfo) X(GetRendererOutputSize)               \
  X(SetRenderDrawColor) X(RenderClear) X(RenderCopy) X(RenderPresent) X(CreateTexture)           \
  X(DestroyTexture) X(UpdateTexture) X(GL_GetProcAddress)                                        \
  /* sound */                                                                                    \
  X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(QueueAudio) X(GetQueuedAudioSize)
// clang-format on

// The file that SDL2's programs load, by the name its every Linux package gives it.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

struct SdlLibrary {
#define MODE13_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  MODE13_SDL_FUNCTIONS(MODE13_SDL_POINTER)
#undef MODE13_SDL_POINTER

  // Loads `file` (SDL2 itself unless a test names another) and finds every function in it.
  // Throws HostUnavailable, saying so in our words, when it cannot be loaded or lacks one. The
  // library stays loaded until the process ends: SDL's display and sound drivers start threads
  // and libraries of their own that outlive any one window.
  static SdlLibrary load(const char* file = kSdlLibraryName);
};

}  // namespace mode13::host
