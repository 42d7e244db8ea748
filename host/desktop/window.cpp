#include "host/desktop/window.hpp"

#include <algorithm>
#include <string>

#include "host/realtime/host_unavailable.hpp"

namespace mode13::host {

Window::Window(const char* title) {
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                             kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw HostUnavailable(std::string("cannot open a window: ") + SDL_GetError());
}

Window::~Window() {
  if (shadow_) SDL_FreeSurface(shadow_);
  SDL_DestroyWindow(window_);
}

void Window::toggle_fullscreen() {
  const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  invalidate();
}

// The picture keeps its 4:3 shape: 320x200 with pixels 5 wide for every 6 tall, 720x400 likewise.
void Window::lay_out(SDL_Surface* surface, int source_w, int source_h) {
  Layout l;
  l.surface_w = surface->w;
  l.surface_h = surface->h;
  l.source_w = source_w;
  l.source_h = source_h;
  int w = l.surface_w, h = w * 3 / 4;
  if (h > l.surface_h) h = l.surface_h, w = h * 4 / 3;
  l.picture_x = (l.surface_w - w) / 2;
  l.picture_y = (l.surface_h - h) / 2;
  l.picture_w = w;
  l.picture_h = h;
  l.source_x.resize(static_cast<std::size_t>(std::max(w, 0)));
  for (int x = 0; x < w; ++x) l.source_x[x] = x * source_w / w;
  if (l == layout_) return;
  layout_ = std::move(l);
  full_redraw_ = true;
}

SDL_Rect Window::draw_row_span(SDL_Surface* surface, int sy, int first_x, int last_x) {
  const SDL_Rect pic{layout_.picture_x, layout_.picture_y, layout_.picture_w, layout_.picture_h};
  // The picture rows that show source row sy, and the picture columns that show first_x..last_x.
  const int y0 = (sy * pic.h + layout_.source_h - 1) / layout_.source_h;
  const int y1 = ((sy + 1) * pic.h + layout_.source_h - 1) / layout_.source_h;
  const auto begin = std::lower_bound(layout_.source_x.begin(), layout_.source_x.end(), first_x);
  const auto end = std::upper_bound(begin, layout_.source_x.end(), last_x);
  const int x0 = static_cast<int>(begin - layout_.source_x.begin());
  const int x1 = static_cast<int>(end - layout_.source_x.begin());
  if (y1 <= y0 || x1 <= x0) return {};
  const std::uint32_t* src = current_.data() + static_cast<std::size_t>(sy) * layout_.source_w;
  auto* first_row =
      reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                       static_cast<std::size_t>(pic.y + y0) * surface->pitch) +
      pic.x;
  for (int x = x0; x < x1; ++x) first_row[x] = src[layout_.source_x[x]];
  for (int y = y0 + 1; y < y1; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                         static_cast<std::size_t>(pic.y + y) * surface->pitch) +
        pic.x;
    std::copy(first_row + x0, first_row + x1, row + x0);
  }
  return {pic.x + x0, pic.y + y0, x1 - x0, y1 - y0};
}

void Window::show(const pc::RgbImage& image) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  SDL_Surface* target = surface;
  if (surface->format->BytesPerPixel != 4) {
    if (!shadow_ || shadow_->w != surface->w || shadow_->h != surface->h) {
      if (shadow_) SDL_FreeSurface(shadow_);
      shadow_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
      if (!shadow_) return;
      full_redraw_ = true;
    }
    target = shadow_;
  }
  lay_out(target, image.width, image.height);

  const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  current_.resize(n);
  // A 32-bit surface keeps each component whole at its shift.
  const SDL_PixelFormat* f = target->format;
  for (std::size_t i = 0; i < n; ++i)
    current_[i] = std::uint32_t{image.rgb[3 * i]} << f->Rshift |
                  std::uint32_t{image.rgb[3 * i + 1]} << f->Gshift |
                  std::uint32_t{image.rgb[3 * i + 2]} << f->Bshift | f->Amask;
  const bool full = full_redraw_ || previous_.size() != n;

  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  std::vector<SDL_Rect> rects;
  if (full) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(f, 0, 0, 0));
    rects.push_back({0, 0, target->w, target->h});
  }
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* now = current_.data() + static_cast<std::size_t>(y) * image.width;
    int first = 0, last = image.width - 1;
    if (!full) {
      const std::uint32_t* before = previous_.data() + static_cast<std::size_t>(y) * image.width;
      while (first <= last && now[first] == before[first]) ++first;
      if (first > last) continue;
      while (now[last] == before[last]) --last;
    }
    const SDL_Rect r = draw_row_span(target, y, first, last);
    if (!full && r.w > 0) rects.push_back(r);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (target != surface) {
    for (SDL_Rect r : rects) SDL_BlitSurface(shadow_, &r, surface, &r);
  }
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  previous_.swap(current_);
  full_redraw_ = false;
}

}  // namespace mode13::host
