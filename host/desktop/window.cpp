#include "host/desktop/window.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/realtime/host_unavailable.hpp"

namespace mode13::host {

namespace {

enum class Choice { by_machine, software, surface, gpu };

Choice chosen() {
  const char* value = std::getenv("MODE13_PRESENTATION");
  const std::string_view v = value ? value : "";
  if (v == "software") return Choice::software;
  if (v == "surface") return Choice::surface;
  if (v == "gpu") return Choice::gpu;
  return Choice::by_machine;
}

// A GPU shows itself as a DRM render node. Without one any OpenGL would draw in software, and
// merely loading such a driver costs more memory than the whole player.
bool has_render_node() {
  // Stepped with an error code: a folder that fails while it is read means no render node, never
  // an exception.
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/dev/dri", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

}  // namespace

Window::Window(const SdlLibrary& sdl, const char* title, const std::string& program) : sdl_(sdl) {
  const Choice choice = chosen();
  const bool try_gpu = choice == Choice::gpu || (choice == Choice::by_machine && has_render_node());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (try_gpu) flags |= SDL_WINDOW_OPENGL;
  window_ = sdl.CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                             kDefaultHeight, flags);
  if (!window_) throw HostUnavailable("cannot open a window on the display");
  if (try_gpu) presenter_ = gpu_presenter(sdl, window_, choice == Choice::by_machine);
  if (!presenter_ && choice != Choice::surface) presenter_ = x11_presenter(sdl, window_);
  if (!presenter_) presenter_ = surface_presenter(sdl, window_);
  // A choice made in the environment is confirmed, so that a measurement knows what it measured.
  if (choice != Choice::by_machine)
    std::fprintf(stderr, "%s: drawing with %s\n", program.c_str(), presenter_->name());
}

Window::~Window() {
  presenter_.reset();
  sdl_.DestroyWindow(window_);
}

void Window::toggle_fullscreen() {
  const bool fullscreen = sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  sdl_.SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  invalidate();
}

}  // namespace mode13::host
