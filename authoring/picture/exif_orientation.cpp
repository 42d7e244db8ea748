// The orientation tag of a photo's EXIF data: cameras store the rows as the sensor read them and
// say in tag 0112h of the first image directory how to turn them upright.
//
// The EXIF data is a TIFF file: a byte order mark ("II" little-endian, "MM" big-endian), 42, the
// offset of the first directory, which holds a count of 12-byte entries (tag, type, count, value).
// Every offset is checked against the data's end before it is read.

#include "authoring/picture/image_decoders.hpp"

namespace mode13::authoring {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

class TiffBytes {
 public:
  TiffBytes(std::span<const std::uint8_t> bytes, bool little) : bytes_(bytes), little_(little) {}
  bool has(std::size_t at, std::size_t n) const {
    return at <= bytes_.size() && n <= bytes_.size() - at;
  }
  std::uint16_t u16(std::size_t at) const {
    return static_cast<std::uint16_t>(little_ ? bytes_[at] | bytes_[at + 1] << 8
                                              : bytes_[at] << 8 | bytes_[at + 1]);
  }
  std::uint32_t u32(std::size_t at) const {
    const std::uint32_t a = u16(at), b = u16(at + 2);
    return little_ ? b << 16 | a : a << 16 | b;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  bool little_;
};

}  // namespace

Orientation exif_orientation(std::span<const std::uint8_t> exif) {
  if (exif.size() < 8) return 1;
  const bool little = exif[0] == 'I' && exif[1] == 'I';
  if (!little && !(exif[0] == 'M' && exif[1] == 'M')) return 1;
  const TiffBytes t(exif, little);
  if (t.u16(2) != 42) return 1;
  const std::size_t directory = t.u32(4);
  if (!t.has(directory, 2)) return 1;
  const std::size_t entries = t.u16(directory);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = directory + 2 + 12 * i;
    if (!t.has(at, 12)) return 1;
    if (t.u16(at) != kOrientationTag) continue;
    if (t.u16(at + 2) != kShortType || t.u32(at + 4) != 1) return 1;
    const int value = t.u16(at + 8);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

}  // namespace mode13::authoring
