#include <string_view>
#include <vector>

#include "host/desktop/presenter.hpp"
#include "host/desktop/scaled_picture.hpp"

namespace mode13::host {

namespace {

// The texture's format: ARGB8888 in a 32-bit word.
constexpr PixelFormat32 kTextureFormat{16, 8, 0, 0xFF000000u};

class GpuPresenter final : public Presenter {
 public:
  GpuPresenter(const SdlLibrary& sdl, SDL_Renderer* renderer) : sdl_(sdl), renderer_(renderer) {}
  ~GpuPresenter() override {
    if (texture_) sdl_.DestroyTexture(texture_);
    sdl_.DestroyRenderer(renderer_);
  }
  GpuPresenter(const GpuPresenter&) = delete;
  GpuPresenter& operator=(const GpuPresenter&) = delete;

  void show(const pc::IndexedImage& image) override;
  void invalidate() override {
    picture_.invalidate();
    present_ = true;
  }
  const char* name() const override { return "the GPU"; }

 private:
  bool fit_texture(int w, int h);

  const SdlLibrary& sdl_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0, texture_h_ = 0;
  std::vector<std::uint32_t> pixels_;  // what the texture holds
  ScaledPicture picture_;
  std::vector<Area> changed_;
  bool present_ = true;
};

bool GpuPresenter::fit_texture(int w, int h) {
  if (texture_ && texture_w_ == w && texture_h_ == h) return true;
  if (texture_) sdl_.DestroyTexture(texture_);
  texture_ =
      sdl_.CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture_) return false;
  texture_w_ = w;
  texture_h_ = h;
  pixels_.assign(static_cast<std::size_t>(w) * h, 0);
  picture_.invalidate();
  return true;
}

void GpuPresenter::show(const pc::IndexedImage& image) {
  if (!fit_texture(image.width, image.height)) return;
  // The texture holds the picture at its own size; the GPU scales it.
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(pixels_.data()), image.width * 4,
                           image.width, image.height, kTextureFormat};
  changed_.clear();
  picture_.draw(image, target, {0, 0, image.width, image.height}, changed_);
  if (!changed_.empty()) {
    Area box = changed_.front();
    for (const Area& a : changed_) box = bounding_box(box, a);
    const SDL_Rect rect{box.x, box.y, box.w, box.h};
    sdl_.UpdateTexture(texture_, &rect,
                       &pixels_[static_cast<std::size_t>(box.y) * image.width + box.x],
                       image.width * 4);
    present_ = true;
  }
  if (!present_) return;
  // Every frame on the screen is drawn whole: after a swap the back buffer holds nothing known.
  int w = 0, h = 0;
  sdl_.GetRendererOutputSize(renderer_, &w, &h);
  const Area place = fit_4_3(w, h);
  const SDL_Rect dest{place.x, place.y, place.w, place.h};
  sdl_.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_.RenderClear(renderer_);
  sdl_.RenderCopy(renderer_, texture_, nullptr, &dest);
  sdl_.RenderPresent(renderer_);
  present_ = false;
}

// The GL driver's own name for itself: Mesa's software rasterisers say so in it.
bool draws_in_software(const SdlLibrary& sdl, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (sdl.GetRendererInfo(renderer, &info) != 0) return true;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  const std::string_view api = info.name;
  if (api.substr(0, 6) != "opengl") return false;  // Direct3D, Metal: a GPU's own interface
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(sdl.GL_GetProcAddress("glGetString"));
  const auto* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
  if (!name) return true;
  const std::string_view n = name;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software", "SWR"})
    if (n.find(software) != std::string_view::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<Presenter> gpu_presenter(const SdlLibrary& sdl, SDL_Window* window,
                                         bool refuse_software) {
  // Sharp pixels, and no wait for the monitor: the show's own clock paces the frames.
  sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) return nullptr;
  if (refuse_software && draws_in_software(sdl, renderer)) {
    sdl.DestroyRenderer(renderer);
    return nullptr;
  }
  return std::make_unique<GpuPresenter>(sdl, renderer);
}

}  // namespace mode13::host
