// PCX pictures: ZSoft's format of the DOS paint programs. The rows are run-length encoded as one
// stream, each row its planes one after the other; 8 bits in one plane are indices into the
// 256-colour palette of the file's last 769 bytes (a 0Ch marker and 768 components), 8 bits in
// three planes red, green and blue, and 1, 2 or 4 bits in up to four planes indices into the
// header's 16 colours.

#include <algorithm>
#include <array>
#include <vector>

#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/picture_file.hpp"

namespace mode13::authoring {

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBlockBytes = 1 + 768;
constexpr std::uint8_t kPaletteMarker = 0x0C;

// Header fields (offsets in bytes).
constexpr std::size_t kEncodingAt = 2;
constexpr std::size_t kBitsPerPixelAt = 3;
constexpr std::size_t kWindowAt = 4;  // xmin, ymin, xmax, ymax, 16 bits each
constexpr std::size_t kHeaderPaletteAt = 16;
constexpr std::size_t kPlanesAt = 65;
constexpr std::size_t kBytesPerLineAt = 66;

// The 16 colours of the EGA, for a file whose header leaves its palette empty.
constexpr std::array<Rgb8, 16> kEgaColours = {{{0, 0, 0},
                                               {0, 0, 170},
                                               {0, 170, 0},
                                               {0, 170, 170},
                                               {170, 0, 0},
                                               {170, 0, 170},
                                               {170, 85, 0},
                                               {170, 170, 170},
                                               {85, 85, 85},
                                               {85, 85, 255},
                                               {85, 255, 85},
                                               {85, 255, 255},
                                               {255, 85, 85},
                                               {255, 85, 255},
                                               {255, 255, 85},
                                               {255, 255, 255}}};

// Little-endian, as the header stores its words. The index is not checked here: read_layout first
// makes sure that all 128 header bytes are there.
std::uint16_t word_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Once read_layout has returned true, PcxRows and expand_row rely on these values without checking
// again: bits and planes are a supported pair, and line_bytes covers a full row.
struct PcxLayout {
  int width = 0, height = 0;
  int bits = 0, planes = 0;
  int encoding = 0;
  std::size_t line_bytes = 0;  // of each plane
  std::size_t data_end = 0;    // where the pixel data ends: the palette block, or the file's end
  std::array<Rgb8, 256> palette{};
};

// Below 8 bits, a pixel has at most four bits over all its planes, so the index that expand_row
// builds stays under 16.
bool supported(int bits, int planes) {
  return (bits == 8 && (planes == 1 || planes == 3 || planes == 4)) ||
         (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1);
}

// The header read into `layout`; the reason in `problem` when it cannot be.
bool read_layout(std::span<const std::uint8_t> bytes, PcxLayout& layout, std::string& problem) {
  if (bytes.size() < kHeaderBytes) {
    problem = "truncated: " + std::to_string(bytes.size()) +
              " bytes, shorter than the 128-byte PCX header";
    return false;
  }
  layout.bits = bytes[kBitsPerPixelAt];
  layout.planes = bytes[kPlanesAt];
  if (!supported(layout.bits, layout.planes)) {
    problem = "is a PCX of " + std::to_string(layout.planes) + " plane(s) of " +
              std::to_string(layout.bits) +
              " bits; Mode13 reads 8 bits in 1, 3 or 4 planes, 1 bit in 1 to 4 planes and 2 or 4 "
              "bits in one";
    return false;
  }
  layout.encoding = bytes[kEncodingAt];
  if (layout.encoding > 1) {
    problem = "unknown PCX encoding " + std::to_string(layout.encoding);
    return false;
  }
  const int xmin = word_at(bytes, kWindowAt), ymin = word_at(bytes, kWindowAt + 2);
  const int xmax = word_at(bytes, kWindowAt + 4), ymax = word_at(bytes, kWindowAt + 6);
  if (xmax < xmin || ymax < ymin) {
    problem = "damaged PCX: the header's window ends before it begins";
    return false;
  }
  // The window's ends are both inclusive: 0 to 319 is 320 pixels.
  layout.width = xmax - xmin + 1;
  layout.height = ymax - ymin + 1;
  layout.line_bytes = word_at(bytes, kBytesPerLineAt);
  // Rounded up to whole bytes: 321 pixels of 1 bit need (321 + 7) / 8 = 41. A shorter line would
  // let the readers run on into the next plane or past the row buffer; a longer one ends in
  // padding that they skip.
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) * layout.bits + 7) / 8;
  if (layout.line_bytes < row_bytes) {
    problem = "header gives " + std::to_string(layout.line_bytes) +
              " bytes per line, fewer than the " + std::to_string(layout.width) +
              " pixels of a row";
    return false;
  }
  layout.data_end = bytes.size();
  if (layout.bits == 8 && layout.planes == 1) {
    // The size is tested first: with fewer than 769 bytes the unsigned subtraction would wrap and
    // index far outside the file.
    if (bytes.size() < kHeaderBytes + kPaletteBlockBytes ||
        bytes[bytes.size() - kPaletteBlockBytes] != kPaletteMarker) {
      problem = "has no 256-colour palette at its end (truncated, or not an 8-bit PCX)";
      return false;
    }
    // Ending the pixel data here keeps a short stream from being filled up with palette bytes.
    layout.data_end = bytes.size() - kPaletteBlockBytes;
    const std::uint8_t* p = bytes.data() + layout.data_end + 1;
    for (int i = 0; i < 256; ++i) layout.palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  } else if (layout.bits == 1 && layout.planes == 1) {
    // Entry 0 is already black, and the header's own colours are not consulted for this kind.
    layout.palette[1] = {255, 255, 255};
  } else if (layout.planes < 3 || layout.bits < 8) {
    const std::uint8_t* p = bytes.data() + kHeaderPaletteAt;
    const bool empty = std::all_of(p, p + 48, [](std::uint8_t v) { return v == 0; });
    for (int i = 0; i < 16; ++i)
      layout.palette[i] = empty ? kEgaColours[i] : Rgb8{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  }
  return true;
}

// The run-length encoded stream of rows, each `planes` x `line_bytes` long. Some writers let a run
// carry on into the next row, so the rows are decoded as one stream.
class PcxRows {
 public:
  // Neither the file's bytes nor the layout is copied, so both must outlive this object.
  PcxRows(std::span<const std::uint8_t> bytes, const PcxLayout& layout)
      : bytes_(bytes), layout_(layout), row_(layout.line_bytes * layout.planes) {}

  // The next row, or nullptr when the data ends first.
  const std::uint8_t* next() {
    // run_ and value_ last from call to call, which is how a run crosses the end of a row. Rows
    // can therefore only be read in order, from the first.
    for (std::size_t n = 0; n < row_.size();) {
      if (run_ == 0) {
        if (pos_ >= layout_.data_end) return nullptr;
        value_ = bytes_[pos_++];
        run_ = 1;
        // A byte from 0xC0 up holds a count in its low six bits, and the value follows: C5 07
        // gives five bytes of 7. A lone value of 0xC0 or more thus needs a run of one, as in C1
        // FF. Encoding 0 takes each byte as it is.
        if (layout_.encoding == 1 && value_ >= 0xC0) {
          run_ = value_ & 0x3F;
          if (pos_ >= layout_.data_end) return nullptr;
          value_ = bytes_[pos_++];
        }
        // Goes back to test run_ again, because a count of 0 uses up its value byte and yields
        // nothing.
        continue;
      }
      // With 10 bytes left in the row and a run of 63, 10 are filled here and 53 wait for the next
      // call.
      const std::size_t count = std::min(run_, row_.size() - n);
      std::fill_n(row_.begin() + static_cast<std::ptrdiff_t>(n), count, value_);
      n += count;
      run_ -= count;
    }
    // The same buffer each time: the next call overwrites it.
    return row_.data();
  }

 private:
  std::span<const std::uint8_t> bytes_;
  const PcxLayout& layout_;
  std::vector<std::uint8_t> row_;
  std::size_t pos_ = kHeaderBytes;
  std::size_t run_ = 0;
  std::uint8_t value_ = 0;
};

std::string truncated_in_row(int row, int height) {
  return "truncated: the pixel data ends in row " + std::to_string(row) + " of " +
         std::to_string(height);
}

// A row of stored planes as RGBA pixels.
void expand_row(const PcxLayout& l, const std::uint8_t* planes, std::uint8_t* rgba) {
  for (int x = 0; x < l.width; ++x) {
    Rgb8 c;
    // The planes lie line_bytes apart, not width. A fourth plane is decoded with the row but not
    // used.
    if (l.bits == 8 && l.planes >= 3) {
      c = {planes[x], planes[l.line_bytes + x], planes[2 * l.line_bytes + x]};
    } else if (l.bits == 8) {
      c = l.palette[planes[x]];
    } else {
      int index = 0;
      for (int p = 0; p < l.planes; ++p) {
        const std::uint8_t* plane = planes + p * l.line_bytes;
        const int bit = x * l.bits;
        // The leftmost pixel sits in the highest bits. For 2 bits and x = 1, bit is 2 and the
        // shift is 8 - 2 - 2 = 4, which picks bits 5 and 4.
        const int value = plane[bit / 8] >> (8 - l.bits - bit % 8) & ((1 << l.bits) - 1);
        // Plane 0 gives the lowest bit: planes 0 to 3 holding 1, 0, 1, 0 make index 5.
        index |= value << (p * l.bits);
      }
      c = l.palette[index];
    }
    rgba[4 * x] = c.r;
    rgba[4 * x + 1] = c.g;
    rgba[4 * x + 2] = c.b;
    rgba[4 * x + 3] = 255;
  }
}

}  // namespace

AsIs read_pcx_as_is(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    PictureFile& out, Diagnostics& diagnostics) {
  PcxLayout layout;
  std::string problem;
  if (!read_layout(bytes, layout, problem)) {
    diagnostics.error({shown_name}, problem);
    return AsIs::failed;
  }
  // The layout was checked first, so a damaged header is an error whatever the picture's size.
  if (layout.bits != 8 || layout.planes != 1 || layout.width != kScreenWidth ||
      layout.height != kScreenHeight)
    return AsIs::other;
  PcxRows rows(bytes, layout);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* row = rows.next();
    if (!row) {
      diagnostics.error({shown_name}, truncated_in_row(y, kScreenHeight));
      return AsIs::failed;
    }
    // Takes 320 bytes and drops the line's padding. If a later row fails, the rows before it are
    // already in `out`.
    std::copy_n(row, kScreenWidth, out.picture.pixels.begin() + y * kScreenWidth);
  }
  for (int i = 0; i < kPaletteEntries; ++i)
    set_entry_8(out.picture, i, layout.palette[i].r, layout.palette[i].g, layout.palette[i].b);
  out.numbered_colours = false;
  return AsIs::taken;
}

bool decode_pcx(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                DecodeFailure& failure) {
  PcxLayout layout;
  if (!read_layout(bytes, layout, failure.message)) return false;
  // Asked before the row buffers are allocated and before the sink hears of the image. The byte
  // figure has room for up to four planes of a row and for its RGBA copy.
  if (!size_within(layout.width, layout.height, layout.line_bytes * 4 + layout.width * 4, limits,
                   ImageFormat::pcx, failure))
    return false;
  ImageInfo info;
  info.format = ImageFormat::pcx;
  info.width = layout.width;
  info.height = layout.height;
  // True whenever the colours come from a palette, which holds at most 256.
  info.few_colours = layout.planes == 1 || layout.bits < 8;
  sink.begin(info);
  PcxRows rows(bytes, layout);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(layout.width) * 4);
  for (int y = 0; y < layout.height; ++y) {
    const std::uint8_t* row = rows.next();
    if (!row) {
      failure.message = truncated_in_row(y, layout.height);
      return false;
    }
    expand_row(layout, row, rgba.data());
    // The buffer is reused for the next row, so the sink must take what it needs during the call.
    // A later failure returns false after these rows have been handed over.
    sink.row(y, rgba.data());
  }
  return true;
}

}  // namespace mode13::authoring
