#include "io/gif_writer.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "io/whole_file.hpp"

namespace mode13::io {

namespace {

int write_to_file(GifFileType* gif, const GifByteType* bytes, int n) {
  return static_cast<int>(
      std::fwrite(bytes, 1, static_cast<std::size_t>(n), static_cast<std::FILE*>(gif->UserData)));
}

// A failed write says why in the system's terms (a full disk, a size limit); anything else is the
// encoder's own failure.
std::runtime_error failure(int error, const char* what) {
  if (error == E_GIF_ERR_WRITE_FAILED || error == E_GIF_ERR_DISK_IS_FULL)
    return std::runtime_error("cannot write: " + file_error_text(errno ? errno : EIO));
  return std::runtime_error(std::string("the GIF encoder failed at the ") + what + " (" +
                            GifErrorString(error) + ")");
}

void check(int result, GifFileType* gif, const char* what) {
  if (result == GIF_OK) return;
  throw failure(gif ? gif->Error : 0, what);
}

constexpr std::uint64_t kNanosPerHundredth = 10'000'000;

}  // namespace

GifWriter::GifWriter(std::FILE* out, int width, int height, std::uint8_t aspect_byte)
    : width_(width), height_(height) {
  int error = 0;
  gif_ = EGifOpen(out, write_to_file, &error);
  if (!gif_) throw failure(error, "start");
  EGifSetGifVersion(gif_, true);
  gif_->AspectByte = aspect_byte;
  check(EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr), gif_, "screen");
  // Loop for ever (the application extension that browsers read).
  const GifByteType loop[3] = {1, 0, 0};
  check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), gif_, "loop");
  check(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"), gif_, "loop");
  check(EGifPutExtensionBlock(gif_, 3, loop), gif_, "loop");
  check(EGifPutExtensionTrailer(gif_), gif_, "loop");
  const std::size_t n = static_cast<std::size_t>(width) * height;
  shown_.assign(n, 0);
  next_.assign(n, 0);
}

GifWriter::~GifWriter() {
  if (gif_) EGifCloseFile(gif_, nullptr);
}

int GifWriter::hundredths(std::uint64_t t) const {
  return static_cast<int>((t - first_ + kNanosPerHundredth / 2) / kNanosPerHundredth);
}

void GifWriter::add(std::span<const std::uint8_t> pixels,
                    std::span<const std::uint8_t, 768> palette, int colours,
                    std::uint64_t start_ns) {
  if (pixels.size() != next_.size())
    throw std::logic_error("GIF frame: pixel count does not match the canvas");
  if (!started_) {
    started_ = true;
    first_ = start_ns;
  }
  for (std::size_t at = 0; at < pixels.size(); ++at) {
    const std::size_t i = pixels[at] * std::size_t{3};
    next_[at] =
        std::uint32_t{palette[i]} << 16 | std::uint32_t{palette[i + 1]} << 8 | palette[i + 2];
  }
  // Only the part that looks different needs a new image: the GIF keeps the rest as it shows it.
  const bool first = written_ + pending_ == 0;
  int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
      if (!first && next_[at] == shown_[at]) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  if (x1 < 0) return;  // the same picture: the pending frame lasts longer
  if (pending_) write(frame_, start_ns);
  frame_.left = x0, frame_.top = y0, frame_.width = x1 - x0 + 1, frame_.height = y1 - y0 + 1;
  frame_.colours = colours;
  std::copy(palette.begin(), palette.end(), frame_.palette.begin());
  frame_.start = start_ns;
  frame_.pixels.resize(static_cast<std::size_t>(frame_.width) * frame_.height);
  for (int y = 0; y < frame_.height; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>((y0 + y) * width_ + x0), frame_.width,
                frame_.pixels.begin() + static_cast<std::ptrdiff_t>(y * frame_.width));
  frame_.transparent = -1;
  keep_only_changes(frame_, first);
  pending_ = true;
  shown_.swap(next_);
}

// Within the frame's rectangle the pixels that look as the GIF already shows them become one
// transparent index, so that the GIF keeps what it showed there (disposal "do not dispose"): long
// runs of one index compress far better than the picture's own pixels. The frame's colour table
// holds only the colours its changed pixels need, in the palette's order, then the transparent
// entry, in as few bits as hold them all. Called while next_ holds the frame's colours and shown_
// what the GIF shows before it; `whole` (the first frame) leaves nothing transparent.
void GifWriter::keep_only_changes(Frame& f, bool whole) const {
  const auto changed = [&](int x, int y) {
    const std::size_t at = static_cast<std::size_t>(f.top + y) * width_ + f.left + x;
    return whole || next_[at] != shown_[at];
  };
  std::array<bool, 256> needed{};
  bool unchanged = false;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      if (changed(x, y))
        needed[f.pixels[static_cast<std::size_t>(y) * f.width + x]] = true;
      else
        unchanged = true;
    }
  std::array<std::uint8_t, 256> entry{};  // each needed index's entry in the frame's table
  std::array<std::uint8_t, 768> table{};
  int entries = 0;
  for (int i = 0; i < 256; ++i) {
    if (!needed[i]) continue;
    entry[i] = static_cast<std::uint8_t>(entries);
    std::copy_n(f.palette.begin() + i * 3, 3, table.begin() + entries * 3);
    ++entries;
  }
  // Every one of the 256 colours changes somewhere: no index is left to be transparent, and the
  // frame is written whole with its own palette.
  if (entries + unchanged > 256) return;
  f.transparent = unchanged ? entries : -1;  // black in the table, never drawn
  f.colours =
      std::max(2, static_cast<int>(std::bit_ceil(static_cast<unsigned>(entries + unchanged))));
  f.palette = table;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      std::uint8_t& p = f.pixels[static_cast<std::size_t>(y) * f.width + x];
      p = changed(x, y) ? entry[p] : static_cast<std::uint8_t>(f.transparent);
    }
}

void GifWriter::write(const Frame& f, std::uint64_t until) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = std::max(1, hundredths(until) - hundredths(f.start));
  control.TransparentColor = f.transparent < 0 ? NO_TRANSPARENT_COLOR : f.transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), gif_, "frame delay");

  GifColorType colours[256];
  for (int i = 0; i < f.colours; ++i)
    colours[i] = {f.palette[i * 3], f.palette[i * 3 + 1], f.palette[i * 3 + 2]};
  ColorMapObject* map = GifMakeMapObject(f.colours, colours);
  const int placed = EGifPutImageDesc(gif_, f.left, f.top, f.width, f.height, false, map);
  GifFreeMapObject(map);
  check(placed, gif_, "frame");
  for (int y = 0; y < f.height; ++y)
    check(EGifPutLine(gif_, const_cast<GifPixelType*>(f.pixels.data() + y * f.width), f.width),
          gif_, "frame pixels");
  ++written_;
}

void GifWriter::finish(std::uint64_t end_ns) {
  if (pending_) write(frame_, std::max(end_ns, frame_.start));
  pending_ = false;
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (closed != GIF_OK) throw failure(error, "end");
}

}  // namespace mode13::io
