#include <SDL_syswm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/desktop/presenter.hpp"
#include "host/desktop/scaled_picture.hpp"
#include "host/desktop/x11_library.hpp"

namespace mode13::host {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib reports errors through one handler for the whole process, with no room for a pointer of
// ours: while the image is attached, the handler notes here that the server refused it.
thread_local bool attach_refused = false;

int note_refusal(Display*, XErrorEvent*) {
  attach_refused = true;
  return 0;
}

// The X server on this machine, which can read our shared memory: SDL's own test.
bool local_display(Display* display) {
  const std::string_view name = DisplayString(display);
  return name.starts_with(":") || name.starts_with("unix:");
}

// The window's visual in our terms; none unless it has 8 bits a component. SDL gives its windows
// a DirectColor visual where there is one, with colour maps that leave each component as it is.
std::optional<PixelFormat32> format_of(const Visual* v, int depth) {
  if (v->c_class != TrueColor && v->c_class != DirectColor) return std::nullopt;
  const unsigned long masks[3] = {v->red_mask, v->green_mask, v->blue_mask};
  int shifts[3];
  for (int c = 0; c < 3; ++c) {
    shifts[c] = std::countr_zero(masks[c]);
    if (masks[c] != 0xFFul << shifts[c] || shifts[c] > 24) return std::nullopt;
  }
  const auto rgb = static_cast<std::uint32_t>(masks[0] | masks[1] | masks[2]);
  return PixelFormat32{shifts[0], shifts[1], shifts[2], depth == 32 ? ~rgb : 0u};
}

// Draws into an image in memory that the X server shares, and hands it the changed areas
// without waiting for it: the image is drawn into again only once the server has taken the
// last areas, which it says with an event that SDL's event loop reads (Xlib then knows which
// request the server had done). SDL's own surface waits for the server after every frame, which
// wakes the process once more each refresh.
class X11Presenter final : public Presenter {
 public:
  X11Presenter(const SdlLibrary& sdl, const X11Library& x, SDL_Window* window, Display* display,
               ::Window drawable, const XWindowAttributes& attributes, PixelFormat32 format)
      : sdl_(sdl),
        x_(x),
        window_(window),
        display_(display),
        drawable_(drawable),
        visual_(attributes.visual),
        depth_(attributes.depth),
        format_(format),
        gc_(x.XCreateGC(display, drawable, 0, nullptr)) {}
  ~X11Presenter() override {
    release();
    x_.XFreeGC(display_, gc_);
  }
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Makes the image at the window's size; false when the server cannot share it.
  bool fit();
  void show(const pc::IndexedImage& image) override;
  void invalidate() override { picture_.invalidate(); }
  const char* name() const override { return "the X server's shared memory"; }

 private:
  bool make_image(int w, int h);
  void release();
  // The server has done the last request that read the image.
  bool taken() const {
    return !in_use_ || static_cast<long>(LastKnownRequestProcessed(display_) - last_put_) >= 0;
  }

  const SdlLibrary& sdl_;
  X11Library x_;
  SDL_Window* window_;
  Display* display_;
  ::Window drawable_;
  Visual* visual_;
  int depth_;
  PixelFormat32 format_;
  GC gc_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool in_use_ = false;         // the server may still read the image
  unsigned long last_put_ = 0;  // the request number of the last area handed over
  ScaledPicture picture_;
  std::vector<Area> changed_;
};

bool X11Presenter::fit() {
  int w = 0, h = 0;
  sdl_.GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  if (image_ && image_->width == w && image_->height == h) return true;
  return make_image(w, h);
}

bool X11Presenter::make_image(int w, int h) {
  release();
  XImage* image =
      x_.XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                         &segment_, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (!image) return false;
  const int native = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (image->bits_per_pixel != 32 || image->byte_order != native) {
    XDestroyImage(image);
    return false;
  }
  segment_.shmid =
      ::shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  segment_.shmaddr = static_cast<char*>(::shmat(segment_.shmid, nullptr, 0));
  segment_.readOnly = False;
  bool attached = segment_.shmaddr != reinterpret_cast<char*>(-1);
  if (attached) {
    attach_refused = false;
    const auto before = x_.XSetErrorHandler(note_refusal);
    x_.XShmAttach(display_, &segment_);
    x_.XSync(display_, False);
    x_.XSetErrorHandler(before);
    attached = !attach_refused;
    if (!attached) ::shmdt(segment_.shmaddr);
  }
  // Gone once both sides have let go of it, however the process ends.
  ::shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    XDestroyImage(image);
    return false;
  }
  image->data = segment_.shmaddr;
  image_ = image;
  picture_.invalidate();
  return true;
}

void X11Presenter::release() {
  if (!image_) return;
  x_.XShmDetach(display_, &segment_);
  x_.XSync(display_, False);
  ::shmdt(segment_.shmaddr);
  image_->data = nullptr;  // not Xlib's to free
  XDestroyImage(image_);
  image_ = nullptr;
  in_use_ = false;
}

void X11Presenter::show(const pc::IndexedImage& image) {
  if (!fit()) return;
  // Almost always taken by now, a refresh after it was handed over.
  if (!taken()) x_.XSync(display_, False);
  const PixelTarget target{reinterpret_cast<std::uint8_t*>(image_->data), image_->bytes_per_line,
                           image_->width, image_->height, format_};
  changed_.clear();
  picture_.draw(image, target, fit_4_3(image_->width, image_->height), changed_);
  if (changed_.empty()) return;
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    const Area& a = changed_[i];
    // The last area asks for the event that says the server is done with the image.
    const bool last = i + 1 == changed_.size();
    if (last) last_put_ = NextRequest(display_);
    x_.XShmPutImage(display_, drawable_, gc_, image_, a.x, a.y, a.x, a.y,
                    static_cast<unsigned>(a.w), static_cast<unsigned>(a.h), last ? True : False);
  }
  in_use_ = true;
  x_.XFlush(display_);
}

}  // namespace

std::unique_ptr<Presenter> x11_presenter(const SdlLibrary& sdl, SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  const ::Window drawable = info.info.x11.window;
  if (!local_display(display)) return nullptr;
  const std::optional<X11Library> x = X11Library::load();
  if (!x || !x->XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attributes;
  if (!x->XGetWindowAttributes(display, drawable, &attributes)) return nullptr;
  const std::optional<PixelFormat32> format = format_of(attributes.visual, attributes.depth);
  if (!format) return nullptr;
  auto presenter =
      std::make_unique<X11Presenter>(sdl, *x, window, display, drawable, attributes, *format);
  if (!presenter->fit()) return nullptr;
  return presenter;
}

#else

std::unique_ptr<Presenter> x11_presenter(const SdlLibrary&, SDL_Window*) {
  return nullptr;
}

#endif

}  // namespace mode13::host
