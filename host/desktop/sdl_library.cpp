/*
 * Fills the table of SDL functions by looking up each name in the library at run time.
 */
#include "host/desktop/sdl_library.hpp"

#include <dlfcn.h>

#include <string>

#include "host/realtime/host_unavailable.hpp"

namespace mode13::host {

SdlLibrary SdlLibrary::load(const char* file) {
  // Never closed (see the header); loading it again only counts one more user.
  void* library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    throw HostUnavailable(std::string("a window needs SDL2 (") + file +
                          "), which cannot be loaded here");
  SdlLibrary sdl;
  // Throws at the first missing name, so a table that is returned has no null entries.
  const auto find = [&](const char* name) {
    void* function = ::dlsym(library, name);
    if (!function)
      throw HostUnavailable(std::string(file) +
                            " is no SDL2 of version 2.0.5 or later (it has no " + name + ")");
    return function;
  };
// The list's names lack the prefix: QueueAudio is looked up as "SDL_QueueAudio" and cast to the
// type of its own table entry.
#define MODE13_SDL_FIND(name) sdl.name = reinterpret_cast<decltype(sdl.name)>(find("SDL_" #name));
  MODE13_SDL_FUNCTIONS(MODE13_SDL_FIND)
#undef MODE13_SDL_FIND
  return sdl;
}

}  // namespace mode13::host
