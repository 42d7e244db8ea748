// SDL2 loaded at run time: every function the window calls is found, and a library that is
// missing or is not SDL2 is refused in our words, before anything has run.

#include <gtest/gtest.h>

#include <string>

#include "host/desktop/sdl_library.hpp"
#include "host/realtime/host_unavailable.hpp"

namespace mode13::host {
namespace {

TEST(SdlLibrary, FindsEveryFunctionOfTheInstalledSdl) {
  const SdlLibrary sdl = SdlLibrary::load();
#define MODE13_EXPECT_FOUND(name) EXPECT_NE(sdl.name, nullptr) << #name;
  MODE13_SDL_FUNCTIONS(MODE13_EXPECT_FOUND)
#undef MODE13_EXPECT_FOUND
}

TEST(SdlLibrary, AMissingOrForeignLibraryIsRefusedInOurWords) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"libmode13-no-such-library.so.0",
       "a window needs SDL2 (libmode13-no-such-library.so.0), which cannot be loaded here"},
      {"libc.so.6", "libc.so.6 is no SDL2 of version 2.0.5 or later (it has no SDL_InitSubSystem)"},
  };
  for (const auto& c : cases) {
    try {
      SdlLibrary::load(c.file);
      ADD_FAILURE() << c.file << " was taken for SDL2";
    } catch (const HostUnavailable& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace mode13::host
