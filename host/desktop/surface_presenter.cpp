#include <vector>

#include "host/desktop/presenter.hpp"
#include "host/desktop/scaled_picture.hpp"

namespace mode13::host {

namespace {

class SurfacePresenter final : public Presenter {
 public:
  SurfacePresenter(const SdlLibrary& sdl, SDL_Window* window) : sdl_(sdl), window_(window) {}
  ~SurfacePresenter() override {
    if (shadow_) sdl_.FreeSurface(shadow_);
  }
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  void show(const pc::IndexedImage& image) override;
  void invalidate() override { picture_.invalidate(); }
  const char* name() const override { return "the window's surface"; }

 private:
  SDL_Surface* target_for(SDL_Surface* surface);

  const SdlLibrary& sdl_;
  SDL_Window* window_;
  SDL_Surface* shadow_ = nullptr;  // only when the window's surface is not 8 bits a component
  ScaledPicture picture_;
  std::vector<Area> changed_;
  std::vector<SDL_Rect> rects_;
};

// 32 bits a pixel with whole bytes for the components can be drawn in directly; any other
// format is drawn through a 32-bit copy that SDL converts.
bool drawable(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

SDL_Surface* SurfacePresenter::target_for(SDL_Surface* surface) {
  if (drawable(surface->format)) return surface;
  if (!shadow_ || shadow_->w != surface->w || shadow_->h != surface->h) {
    if (shadow_) sdl_.FreeSurface(shadow_);
    shadow_ =
        sdl_.CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  return shadow_;
}

void SurfacePresenter::show(const pc::IndexedImage& image) {
  SDL_Surface* surface = sdl_.GetWindowSurface(window_);
  if (!surface) return;
  SDL_Surface* target = target_for(surface);
  if (!target) return;
  if (SDL_MUSTLOCK(target) && sdl_.LockSurface(target) != 0) return;
  const SDL_PixelFormat* f = target->format;
  const PixelTarget pixels{static_cast<std::uint8_t*>(target->pixels),
                           target->pitch,
                           target->w,
                           target->h,
                           {f->Rshift, f->Gshift, f->Bshift, f->Amask}};
  changed_.clear();
  picture_.draw(image, pixels, fit_4_3(target->w, target->h), changed_);
  if (SDL_MUSTLOCK(target)) sdl_.UnlockSurface(target);
  if (changed_.empty()) return;
  rects_.clear();
  for (const Area& a : changed_) rects_.push_back({a.x, a.y, a.w, a.h});
  if (target != surface)
    for (SDL_Rect& r : rects_) sdl_.UpperBlit(shadow_, &r, surface, &r);
  sdl_.UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

}  // namespace

std::unique_ptr<Presenter> surface_presenter(const SdlLibrary& sdl, SDL_Window* window) {
  // The surface in the display server's shared memory, not a texture that SDL would hand to
  // OpenGL: without a GPU, OpenGL draws in software at many times the cost.
  sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Made now, while the window opens, rather than at the first frame: making it clears a
  // picture's worth of memory, milliseconds that would delay the first frame.
  sdl.GetWindowSurface(window);
  return std::make_unique<SurfacePresenter>(sdl, window);
}

}  // namespace mode13::host
