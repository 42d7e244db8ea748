/*
 * Turns refreshes into GIF frames, one behind: a frame's delay is known only when a different
 * picture arrives, so add() holds the newest in frame_ and writes the one before it. Each refresh
 * is scaled onto the canvas and compared with shown_, and the smallest rectangle that covers the
 * changes becomes the new frame. The constructor writes the header, add() takes refreshes in
 * rising time, and finish() writes the held frame and closes the encoder.
 */
#include "host/output/gif_recorder.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace mode13::host {

namespace {

int write_to_file(GifFileType* gif, const GifByteType* bytes, int n) {
  return static_cast<int>(
      std::fwrite(bytes, 1, static_cast<std::size_t>(n), static_cast<std::FILE*>(gif->UserData)));
}

void check(int result, GifFileType* gif, const char* what) {
  if (result == GIF_OK) return;
  throw std::runtime_error(std::string("GIF encoder: ") + what + ": " +
                           GifErrorString(gif ? gif->Error : 0));
}

// Pixels are 5 wide for every 6 tall: the GIF's aspect byte is 64 x 5/6 - 15, rounded. Most
// viewers ignore it; those that honour it show the picture at 4:3.
constexpr GifByteType kAspectByte = 38;

}  // namespace

GifCanvas GifCanvas::for_recording(bool has_text, int scale) {
  const int w = has_text ? 640 : pc::kGraphicsWidth;
  const int h = has_text ? 400 : pc::kGraphicsHeight;
  return {w * scale, h * scale};
}

GifRecorder::GifRecorder(std::FILE* out, GifCanvas canvas) : canvas_(canvas) {
  int error = 0;
  gif_ = EGifOpen(out, write_to_file, &error);
  if (!gif_) throw std::runtime_error(std::string("GIF encoder: ") + GifErrorString(error));
  EGifSetGifVersion(gif_, true);
  gif_->AspectByte = kAspectByte;
  check(EGifPutScreenDesc(gif_, canvas.width, canvas.height, 8, 0, nullptr), gif_, "screen");
  // Loop for ever (the application extension that browsers read).
  const GifByteType loop[3] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), gif_, "loop");
  check(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"), gif_, "loop");
  check(EGifPutExtensionBlock(gif_, 3, loop), gif_, "loop");
  check(EGifPutExtensionTrailer(gif_), gif_, "loop");
  const std::size_t n = static_cast<std::size_t>(canvas.width) * canvas.height;
  shown_.assign(n, 0);
  next_.assign(n, 0);
  indices_.assign(n, 0);
}

GifRecorder::~GifRecorder() {
  if (gif_) EGifCloseFile(gif_, nullptr);
}

// Rounds the time since the first refresh to the nearest hundredth. Delays are differences of
// these, so rounding errors do not add up: refreshes at 0, 14.3, 28.5 and 42.8 ms give 0, 1, 3 and
// 4, hence delays of 1, 2 and 1.
int GifRecorder::hundredths(pc::Nanos t) const {
  return static_cast<int>((t - first_ + 5'000'000) / 10'000'000);
}

void GifRecorder::add(const pc::VgaState& vga, std::uint64_t frame, pc::Nanos t) {
  if (!started_) {
    started_ = true;
    first_ = t;
  }
  pc::render_indexed(vga, frame, 8, image_);
  // The image on the canvas: each source pixel a square block of `factor`.
  const int factor = std::max(1, canvas_.width / image_.width);
  const auto& pal = image_.palette;
  for (int y = 0; y < canvas_.height; ++y) {
    // With a factor of 2, canvas rows 4 and 5 both read source row 2. The minimum repeats the last
    // row where the canvas reaches past the picture.
    const int sy = std::min(y / factor, image_.height - 1);
    for (int x = 0; x < canvas_.width; ++x) {
      const int sx = std::min(x / factor, image_.width - 1);
      const std::uint8_t i = image_.pixels[static_cast<std::size_t>(sy) * image_.width + sx];
      const std::size_t at = static_cast<std::size_t>(y) * canvas_.width + x;
      indices_[at] = i;
      next_[at] =
          std::uint32_t{pal[i * 3]} << 16 | std::uint32_t{pal[i * 3 + 1]} << 8 | pal[i * 3 + 2];
    }
  }
  // Only the part that looks different needs a new image: the GIF keeps the rest as it shows it.
  int x0 = canvas_.width, y0 = canvas_.height, x1 = -1, y1 = -1;
  for (int y = 0; y < canvas_.height; ++y)
    for (int x = 0; x < canvas_.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * canvas_.width + x;
      // Colours are compared, not indices, so a palette change alone counts as a difference.
      // Before the first frame every pixel counts, even a black one that equals the zeros in
      // shown_, so that frame covers the whole canvas.
      if (written_ + pending_ > 0 && next_[at] == shown_[at]) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return;  // the same picture: the pending frame lasts longer
  // The held frame's end is now known, and it must go out before frame_ is overwritten below.
  if (pending_) write(frame_, t);
  frame_.left = x0, frame_.top = y0, frame_.width = x1 - x0 + 1, frame_.height = y1 - y0 + 1;
  frame_.colours = image_.colours;
  frame_.palette = image_.palette;
  frame_.start = t;
  frame_.pixels.resize(static_cast<std::size_t>(frame_.width) * frame_.height);
  for (int y = 0; y < frame_.height; ++y)
    std::copy_n(indices_.begin() + static_cast<std::ptrdiff_t>((y0 + y) * canvas_.width + x0),
                frame_.width,
                frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y * frame_.width));
  pending_ = true;
  // From here shown_ includes the held frame; next_ gets the old colours, which the next add()
  // overwrites in full.
  shown_.swap(next_);
}

void GifRecorder::write(const Frame& f, pc::Nanos until) {
  GraphicsControlBlock control{};
  // A later frame may cover only a changed rectangle, so this one must stay on the canvas beneath
  // it.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = std::max(1, hundredths(until) - hundredths(f.start));
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), gif_, "frame delay");

  GifColorType colours[256];
  for (int i = 0; i < f.colours; ++i)
    colours[i] = {f.palette[i * 3], f.palette[i * 3 + 1], f.palette[i * 3 + 2]};
  ColorMapObject* map = GifMakeMapObject(f.colours, colours);
  const int placed = EGifPutImageDesc(gif_, f.left, f.top, f.width, f.height, false, map);
  // Freed before the result is checked, so that a throw does not leak it.
  GifFreeMapObject(map);
  check(placed, gif_, "frame");
  for (int y = 0; y < f.height; ++y)
    check(EGifPutLine(gif_, const_cast<GifPixelType*>(f.pixels.data() + y * f.width), f.width),
          gif_, "frame pixels");
  ++written_;
}

void GifRecorder::finish(pc::Nanos end) {
  // An `end` before the held frame's start counts as that start, which gives the shortest delay,
  // 1.
  if (pending_) write(frame_, std::max(end, frame_.start));
  pending_ = false;
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  // Cleared before the throw, so that the destructor does not close the encoder again.
  gif_ = nullptr;
  if (closed != GIF_OK)
    throw std::runtime_error(std::string("GIF encoder: ") + GifErrorString(error));
}

}  // namespace mode13::host
