// JPEG through libjpeg-turbo's libjpeg interface: baseline and progressive, grey and colour, the
// EXIF orientation read from the APP1 segment, and decoded at the smallest of libjpeg's reduced
// sizes (1/8 to 8/8, computed in the inverse DCT) that still gives the sink what it needs.
//
// libjpeg reports errors through error_exit, which must not return: it jumps back to the decoder
// with the message code, which is said in our words. Everything that outlives the jump lives in the
// caller's frame. Warnings that mean damaged data (a file cut short, a bad Huffman code) end the
// decoding too, after the row in which they came.

#include <cstdio>  // jpeglib.h needs FILE
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "authoring/picture/image_decoders.hpp"

namespace mode13::authoring {

namespace {

// A progressive file may have any number of scans; each one goes over the whole image again, so
// a file of thousands of tiny scans costs minutes. Real files have about ten.
constexpr int kMostScans = 200;

struct JpegErrors {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to this
  std::jmp_buf jump;
  int code = 0;          // libjpeg's message code of the error
  bool damaged = false;  // a warning said the data is corrupt
  int damage_code = 0;
  bool too_many_scans = false;
};

void on_error_exit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  errors->code = cinfo->err->msg_code;
  std::longjmp(errors->jump, 1);
}

void on_message(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      if (!errors->damaged) errors->damage_code = cinfo->err->msg_code;
      errors->damaged = true;
      break;
    default:  // extraneous bytes before a marker, an unknown JFIF version, a bad ICC profile: the
              // pixels are whole, as cameras' files with these blemishes show
      break;
  }
}

void on_progress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMostScans) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    errors->too_many_scans = true;
    std::longjmp(errors->jump, 1);
  }
}

// libjpeg's message code in our words.
std::string message_of(int code) {
  switch (code) {
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
      return "truncated: the JPEG data ends before the picture's last row";
    case JERR_BAD_PRECISION:
      return "is a JPEG of 12 or 16 bits a sample, which Mode13 does not read";
    case JERR_SOF_UNSUPPORTED:
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
      return "is a lossless or hierarchical JPEG, which Mode13 does not read";
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
      return "needs more memory to decode than a picture may take";
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
      return "is wider or taller than the 65500 pixels a JPEG may be";
    case JERR_EMPTY_IMAGE:
    case JERR_NO_IMAGE:
    case JERR_SOF_NO_SOS:
      return "damaged JPEG: it holds no picture";
    case JERR_NO_SOI:
    case JERR_SOI_DUPLICATE:
    case JERR_SOF_DUPLICATE:
    case JERR_SOS_NO_SOF:
    case JERR_EOI_EXPECTED:
      return "damaged JPEG: its markers are out of order";
    case JERR_BAD_HUFF_TABLE:
    case JERR_HUFF_CLEN_OVERFLOW:
    case JERR_HUFF_MISSING_CODE:
    case JERR_NO_HUFF_TABLE:
    case JERR_DHT_INDEX:
    case JWRN_HUFF_BAD_CODE:
      return "damaged JPEG: a Huffman table or code is wrong";
    case JERR_NO_QUANT_TABLE:
    case JERR_DQT_INDEX:
      return "damaged JPEG: a quantization table is missing or wrong";
    case JERR_BAD_COMPONENT_ID:
    case JERR_COMPONENT_COUNT:
    case JERR_BAD_SAMPLING:
    case JERR_BAD_MCU_SIZE:
    case JERR_CCIR601_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:
      return "damaged JPEG: its colour components or their sampling are wrong";
    case JERR_BAD_PROGRESSION:
    case JERR_MISSING_DATA:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
      return "damaged JPEG: its progressive scans do not fit together";
    case JERR_BAD_LENGTH:
    case JERR_UNKNOWN_MARKER:
      return "damaged JPEG: a marker segment is malformed";
    case JERR_BAD_DCT_COEF:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
      return "damaged JPEG: its compressed data is corrupt";
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_J_COLORSPACE:
      return "is a JPEG of a colour space Mode13 does not read";
    default:
      return "damaged JPEG: the file does not follow the format";
  }
}

// What outlives a jump out of libjpeg: it lives in the caller's frame.
struct JpegDecoding {
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  jpeg_progress_mgr progress{};
  std::vector<std::uint8_t> row;
  std::string message;  // set where the decoder refuses the file itself
  DecodeFailure* failure = nullptr;
  const DecodeLimits* limits = nullptr;
  RowSink* sink = nullptr;
};

// The bytes libjpeg holds at once for the header's image: every coefficient of a progressive
// file, a few rows of blocks of a baseline one.
std::uint64_t held_bytes(const jpeg_decompress_struct& c) {
  int most_h = 1, most_v = 1;
  for (int i = 0; i < c.num_components; ++i) {
    most_h = std::max(most_h, c.comp_info[i].h_samp_factor);
    most_v = std::max(most_v, c.comp_info[i].v_samp_factor);
  }
  std::uint64_t bytes = 0;
  for (int i = 0; i < c.num_components; ++i) {
    const auto& comp = c.comp_info[i];
    const std::uint64_t w =
        (std::uint64_t{c.image_width} * comp.h_samp_factor + most_h - 1) / most_h;
    const std::uint64_t h =
        (std::uint64_t{c.image_height} * comp.v_samp_factor + most_v - 1) / most_v;
    const std::uint64_t blocks_w = (w + 7) / 8 + most_h, blocks_h = (h + 7) / 8 + most_v;
    bytes +=
        c.progressive_mode ? blocks_w * blocks_h * 64 * sizeof(JCOEF) : blocks_w * 8 * 16 * most_v;
  }
  return bytes + std::uint64_t{c.image_width} * 4;
}

Orientation orientation_of(const jpeg_decompress_struct& c) {
  for (jpeg_saved_marker_ptr m = c.marker_list; m; m = m->next) {
    static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= sizeof kExif &&
        std::equal(kExif, kExif + sizeof kExif, m->data))
      return exif_orientation({m->data + sizeof kExif, m->data_length - sizeof kExif});
  }
  return 1;
}

bool decode(JpegDecoding& d, std::span<const std::uint8_t> bytes) {
  jpeg_decompress_struct& c = d.cinfo;
  c.err = jpeg_std_error(&d.errors.manager);
  d.errors.manager.error_exit = on_error_exit;
  d.errors.manager.emit_message = on_message;
  if (setjmp(d.errors.jump)) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  jpeg_create_decompress(&c);
  c.mem->max_memory_to_use =
      static_cast<long>(std::min<std::uint64_t>(d.limits->most_buffer_bytes, 1ull << 40));
  d.progress.progress_monitor = on_progress;
  c.progress = &d.progress;
  jpeg_mem_src(&c, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&c, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&c, TRUE);
  if (c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK) {
    d.message = "is a CMYK JPEG (made for print), which Mode13 does not read";
    d.failure->note = "save it as an RGB JPEG";
    jpeg_destroy_decompress(&c);
    return false;
  }
  if (!size_within(static_cast<int>(std::min<JDIMENSION>(c.image_width, 0x7FFFFFFF)),
                   static_cast<int>(std::min<JDIMENSION>(c.image_height, 0x7FFFFFFF)),
                   held_bytes(c), *d.limits, ImageFormat::jpeg, *d.failure)) {
    jpeg_destroy_decompress(&c);
    return false;
  }
  ImageInfo info;
  info.format = ImageFormat::jpeg;
  info.width = static_cast<int>(c.image_width);
  info.height = static_cast<int>(c.image_height);
  info.orientation = orientation_of(c);
  int least_w = info.width, least_h = info.height;
  d.sink->least_size(info, least_w, least_h);
  // The smallest scale n/8 whose size, ceil(side x n / 8), is at least the least size.
  unsigned n = 1;
  while (n < 8 && ((c.image_width * n + 7) / 8 < static_cast<JDIMENSION>(least_w) ||
                   (c.image_height * n + 7) / 8 < static_cast<JDIMENSION>(least_h)))
    ++n;
  c.scale_num = n;
  c.scale_denom = 8;
  c.out_color_space = JCS_EXT_RGBA;
  c.dct_method = JDCT_ISLOW;
  c.do_fancy_upsampling = TRUE;
  jpeg_start_decompress(&c);
  info.width = static_cast<int>(c.output_width);
  info.height = static_cast<int>(c.output_height);
  d.sink->begin(info);
  d.row.resize(std::size_t{c.output_width} * 4);
  JSAMPROW rows[1] = {d.row.data()};
  while (c.output_scanline < c.output_height) {
    const int y = static_cast<int>(c.output_scanline);
    if (jpeg_read_scanlines(&c, rows, 1) != 1 || d.errors.damaged) {
      d.message = message_of(d.errors.damaged ? d.errors.damage_code : JERR_INPUT_EOF);
      jpeg_destroy_decompress(&c);
      return false;
    }
    d.sink->row(y, d.row.data());
  }
  // Whatever follows the last row is never read.
  jpeg_destroy_decompress(&c);
  return true;
}

}  // namespace

bool decode_jpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, RowSink& sink,
                 DecodeFailure& failure) {
  JpegDecoding d;
  d.failure = &failure;
  d.limits = &limits;
  d.sink = &sink;
  if (decode(d, bytes)) return true;
  if (!failure.message.empty()) return false;
  if (!d.message.empty()) {
    failure.message = d.message;
  } else if (d.errors.too_many_scans) {
    failure.message =
        "damaged JPEG: it has more than " + std::to_string(kMostScans) + " progressive scans";
  } else if (d.errors.damaged && d.errors.damage_code == JWRN_JPEG_EOF) {
    // The data ran out first, whatever libjpeg then made of the end it put in its place.
    failure.message = message_of(JWRN_JPEG_EOF);
  } else if (d.errors.code == JERR_IMAGE_TOO_BIG &&
             !size_within(static_cast<int>(std::min<JDIMENSION>(d.cinfo.image_width, 0x7FFFFFFF)),
                          static_cast<int>(std::min<JDIMENSION>(d.cinfo.image_height, 0x7FFFFFFF)),
                          0, limits, ImageFormat::jpeg, failure)) {
    // The header's size, said as for any other image too large.
  } else {
    failure.message = message_of(d.errors.code);
  }
  return false;
}

}  // namespace mode13::authoring
