// GIF through giflib: the first frame, placed on the logical screen, its transparent colour (from
// the frame's graphic control extension) and whatever of the screen the frame does not cover
// left transparent. A 320x200 GIF whose first frame fills the screen is a picture as it is,
// indices and colour table kept.
//
// Only the records up to the first frame are read, and the frame line by line: an interlaced
// frame, whose rows come in four passes, is held whole; any other is passed on row by row.

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/picture_file.hpp"

namespace mode13::authoring {

namespace {

struct GifSource {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

int read_gif_bytes(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                              src->bytes.size() - src->pos);
  std::memcpy(out, src->bytes.data() + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

// giflib's error code in our words.
std::string message_of(int code) {
  switch (code) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return "truncated: the GIF ends before its first frame's last row";
    case D_GIF_ERR_NOT_GIF_FILE:
      return "damaged GIF: it does not start as a GIF does";
    case D_GIF_ERR_NO_SCRN_DSCR:
      return "damaged GIF: its screen descriptor is missing or cut short";
    case D_GIF_ERR_NO_IMAG_DSCR:
      return "damaged GIF: its frame's descriptor is missing or cut short";
    case D_GIF_ERR_NO_COLOR_MAP:
      return "damaged GIF: it has no colour table";
    case D_GIF_ERR_WRONG_RECORD:
      return "damaged GIF: a record of an unknown kind stands before the first frame";
    case D_GIF_ERR_DATA_TOO_BIG:
      return "damaged GIF: the frame reaches beyond its size";
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return "needs more memory to decode than a picture may take";
    case D_GIF_ERR_IMAGE_DEFECT:
      return "damaged GIF: the compressed pixels of its first frame are corrupt";
    default:
      return "damaged GIF: the file does not follow the format";
  }
}

// The first frame of a GIF, open for reading its rows.
class FirstFrame {
 public:
  explicit FirstFrame(std::span<const std::uint8_t> bytes) { src_.bytes = bytes; }
  ~FirstFrame() {
    int ignored = 0;
    if (gif_) DGifCloseFile(gif_, &ignored);
  }
  FirstFrame(const FirstFrame&) = delete;
  FirstFrame& operator=(const FirstFrame&) = delete;

  // Reads up to the frame's descriptor; false with `problem` set when the file does not get there.
  bool open(std::string& problem) {
    int error = 0;
    gif_ = DGifOpen(&src_, read_gif_bytes, &error);
    if (!gif_) return fail(problem, error);
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_, &type) == GIF_ERROR) return fail(problem, gif_->Error);
      if (type == IMAGE_DESC_RECORD_TYPE) break;
      if (type == TERMINATE_RECORD_TYPE) {
        problem = "damaged GIF: it ends before its first frame";
        return false;
      }
      if (type != EXTENSION_RECORD_TYPE) return fail(problem, D_GIF_ERR_WRONG_RECORD);
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return fail(problem, gif_->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
        transparent_ = (block[1] & 1) ? block[4] : -1;
      while (block)
        if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return fail(problem, gif_->Error);
    }
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return fail(problem, gif_->Error);
    colours_ = gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
    if (!colours_ || colours_->ColorCount <= 0) return fail(problem, D_GIF_ERR_NO_COLOR_MAP);
    return true;
  }

  const GifImageDesc& frame() const { return gif_->Image; }
  // The screen: the logical screen, or the frame's extent where it reaches further.
  int screen_width() const { return std::max<int>(gif_->SWidth, frame().Left + frame().Width); }
  int screen_height() const { return std::max<int>(gif_->SHeight, frame().Top + frame().Height); }
  const ColorMapObject& colours() const { return *colours_; }
  int transparent() const { return transparent_; }

  // The frame's next stored row, `frame().Width` indices.
  bool line(std::uint8_t* out, std::string& problem) {
    if (DGifGetLine(gif_, out, frame().Width) == GIF_ERROR) return fail(problem, gif_->Error);
    return true;
  }

 private:
  static bool fail(std::string& problem, int code) {
    problem = message_of(code);
    return false;
  }

  GifSource src_;
  GifFileType* gif_ = nullptr;
  const ColorMapObject* colours_ = nullptr;
  int transparent_ = -1;
};

// The stored row of each of the frame's rows, top to bottom: interlaced frames store every eighth
// row from 0, then from 4, every fourth from 2, every second from 1.
std::vector<int> storage_order(int height, bool interlaced) {
  std::vector<int> order;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

}  // namespace

AsIs read_gif_as_is(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics) {
  FirstFrame gif(bytes);
  std::string problem;
  if (!gif.open(problem)) {
    diagnostics.error({shown_name}, problem);
    return AsIs::failed;
  }
  const GifImageDesc& f = gif.frame();
  if (gif.screen_width() != kScreenWidth || gif.screen_height() != kScreenHeight || f.Left != 0 ||
      f.Top != 0 || f.Width != kScreenWidth || f.Height != kScreenHeight)
    return AsIs::other;
  const std::vector<int> order = storage_order(kScreenHeight, f.Interlace);
  for (const int y : order)
    if (!gif.line(out.picture.pixels.data() + y * kScreenWidth, problem)) {
      diagnostics.error({shown_name}, problem);
      return AsIs::failed;
    }
  out.picture.palette.fill(0);
  const ColorMapObject& colours = gif.colours();
  for (int i = 0; i < colours.ColorCount && i < kPaletteEntries; ++i)
    set_entry_8(out.picture, i, colours.Colors[i].Red, colours.Colors[i].Green,
                colours.Colors[i].Blue);
  out.numbered_colours = false;
  return AsIs::taken;
}

bool decode_gif(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                DecodeFailure& failure) {
  FirstFrame gif(bytes);
  if (!gif.open(failure.message)) return false;
  const GifImageDesc& f = gif.frame();
  const int width = gif.screen_width(), height = gif.screen_height();
  const std::size_t frame_w = static_cast<std::size_t>(std::max(f.Width, 0));
  const std::size_t frame_h = static_cast<std::size_t>(std::max(f.Height, 0));
  const std::uint64_t held =
      (f.Interlace ? frame_w * frame_h : frame_w) + static_cast<std::uint64_t>(width) * 4;
  if (!size_within(width, height, held, limits, ImageFormat::gif, failure)) return false;
  ImageInfo info;
  info.format = ImageFormat::gif;
  info.width = width;
  info.height = height;
  info.alpha = gif.transparent() >= 0 || f.Left > 0 || f.Top > 0 ||
               static_cast<int>(frame_w) < width || static_cast<int>(frame_h) < height;
  info.few_colours = true;
  sink.begin(info);

  std::vector<std::uint8_t> indices(f.Interlace ? frame_w * frame_h : frame_w);
  if (f.Interlace) {
    const std::vector<int> order = storage_order(static_cast<int>(frame_h), true);
    for (const int y : order)
      if (!gif.line(indices.data() + y * frame_w, failure.message)) return false;
  }
  const ColorMapObject& colours = gif.colours();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4, 0);
  for (int y = 0; y < height; ++y) {
    std::fill(rgba.begin(), rgba.end(), 0);
    const int fy = y - f.Top;
    if (fy >= 0 && fy < static_cast<int>(frame_h)) {
      const std::uint8_t* line = indices.data();
      if (f.Interlace)
        line += fy * frame_w;
      else if (!gif.line(indices.data(), failure.message))
        return false;
      for (std::size_t x = 0; x < frame_w; ++x) {
        const int index = line[x];
        if (index == gif.transparent() || index >= colours.ColorCount) continue;
        std::uint8_t* p = rgba.data() + (f.Left + x) * 4;
        p[0] = colours.Colors[index].Red;
        p[1] = colours.Colors[index].Green;
        p[2] = colours.Colors[index].Blue;
        p[3] = 255;
      }
    }
    sink.row(y, rgba.data());
  }
  return true;
}

}  // namespace mode13::authoring
