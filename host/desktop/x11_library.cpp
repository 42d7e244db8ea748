/*
 * Opens both libraries, then fills the table by name, one dlsym per function, and returns it only
 * when no lookup failed.
 */
#include "host/desktop/x11_library.hpp"

#include <dlfcn.h>

namespace mode13::host {

std::optional<X11Library> X11Library::load() {
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  void* xext = ::dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11 || !xext) return std::nullopt;
  X11Library lib;
  bool complete = true;
  const auto find = [&](void* library, const char* name) {
    void* function = ::dlsym(library, name);
    // One null result keeps this false through all later lookups, so a single check after both
    // lists is enough.
    complete = complete && function;
    return function;
  };
#define MODE13_X11_FIND(name) lib.name = reinterpret_cast<decltype(lib.name)>(find(x11, #name));
  MODE13_X11_FUNCTIONS(MODE13_X11_FIND)
#undef MODE13_X11_FIND
#define MODE13_XEXT_FIND(name) lib.name = reinterpret_cast<decltype(lib.name)>(find(xext, #name));
  MODE13_XEXT_FUNCTIONS(MODE13_XEXT_FIND)
#undef MODE13_XEXT_FIND
  if (!complete) return std::nullopt;
  return lib;
}

}  // namespace mode13::host
