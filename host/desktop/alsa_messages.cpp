#include "host/desktop/alsa_messages.hpp"

#include <dlfcn.h>

namespace mode13::host {

namespace {

// snd_lib_error_handler_t: file, line, function, error number, then a printf format and its
// arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quieten_alsa_messages() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  const auto set_handler =
      reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(drop_alsa_message);
}

}  // namespace mode13::host
