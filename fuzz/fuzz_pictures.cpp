/*
 * Runs one input through two readers in turn, the one for a picture taken as it is and the general
 * decoder, and aborts through require when either breaks its contract. The format found in the
 * bytes picks both readers, and bytes of no known format need only a description. Decoded rows end
 * in a sink that keeps just a count and a sum.
 */
#include "fuzz/fuzz_pictures.hpp"

#include "authoring/picture/picture_file.hpp"
#include "authoring/picture/picture_format.hpp"
#include "fuzz/fuzz_support.hpp"

namespace mode13::fuzz {

namespace {

// Takes the rows as the fit would, checking their order and reading each byte of them.
class RowChecker final : public authoring::RowSink {
 public:
  void begin(const authoring::ImageInfo& info) override {
    require(!begun_ && info.width > 0 && info.height > 0, "the size comes once, before the rows");
    begun_ = true;
    info_ = info;
  }
  void row(int y, const std::uint8_t* rgba) override {
    require(begun_ && y == next_, "rows come in order");
    ++next_;
    // Four bytes a pixel: a 320-wide row reads 1280 bytes, so a buffer shorter than the announced
    // width is touched past its end here.
    for (int i = 0; i < info_.width * 4; ++i) sum_ += rgba[i];
  }
  bool whole() const { return begun_ && next_ == info_.height; }
  std::uint64_t sum() const { return sum_; }

 private:
  authoring::ImageInfo info_;
  bool begun_ = false;
  int next_ = 0;
  std::uint64_t sum_ = 0;
};

}  // namespace

void decode_any(std::span<const std::uint8_t> bytes) {
  using namespace mode13::authoring;
  const auto format = image_format_of(bytes);
  if (!format) {
    require(!what_the_file_looks_like(bytes).empty(), "a file of no format is described");
    return;
  }
  PictureFile file;
  Diagnostics diagnostics;
  const AsIs as_is = read_as_is(*format, bytes, "p", file, diagnostics);
  require((as_is == AsIs::failed) == diagnostics.has_errors() && diagnostics.error_count() <= 1,
          "a picture as it is is read or left to the importer, or refused with one error");

  const DecodeLimits limits = fuzz_limits();
  RowChecker rows;
  DecodeFailure failure;
  const bool ok = decode_image(*format, bytes, limits, rows, failure);
  require(ok == failure.message.empty(), "an image is decoded, or the failure says why");
  // Completeness is asked only of a success, since a decoder may fail after handing over some
  // rows.
  require(!ok || rows.whole(), "a decoded image gave every row");
}

}  // namespace mode13::fuzz
