// Pictures taken as they are from an author's 320x200 PNG or PCX: indices kept, palettes rounded
// to 6 bits, colour images numbered, and every malformed file refused with a message that says
// why.

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "authoring/picture/picture_file.hpp"
#include "authoring/picture/picture_import.hpp"
#include "support/image_files.hpp"

namespace mode13::authoring {
namespace {

using testing::png_file;
using testing::Rgb8;

constexpr int kW = kScreenWidth, kH = kScreenHeight;

struct Result {
  bool ok = false;
  std::unique_ptr<ImportedPicture> picture = std::make_unique<ImportedPicture>();
  std::string message;  // the one error, in its one-line form
};

// The file through the importer with the default options; a picture as it is stays as it is.
Result read(const std::string& bytes) {
  Result r;
  Diagnostics diagnostics;
  r.ok = import_picture({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "pic",
                        {}, *r.picture, diagnostics);
  if (r.ok) {
    EXPECT_EQ(r.picture->report.way, PictureReport::Way::as_is);
  }
  EXPECT_EQ(diagnostics.error_count(), r.ok ? 0 : 1);
  if (!diagnostics.all().empty()) r.message = Diagnostics::one_line(diagnostics.all()[0]);
  return r;
}

// Index (x + y) mod `colours` at each pixel.
std::vector<std::uint8_t> diagonal_indices(int colours) {
  std::vector<std::uint8_t> v(kPixelCount);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) v[y * kW + x] = static_cast<std::uint8_t>((x + y) % colours);
  return v;
}

TEST(PictureFile, IndexedPngsKeepTheirIndicesAtEveryBitDepth) {
  for (int depth : {1, 2, 4, 8}) {
    const int colours = 1 << depth;
    std::vector<Rgb8> palette(colours);
    for (int i = 0; i < colours; ++i) palette[i] = {static_cast<std::uint8_t>(i), 255, 3};
    const auto indices = diagonal_indices(colours);
    const Result r = read(png_file(kW, kH, PNG_COLOR_TYPE_PALETTE, depth, indices, palette));
    ASSERT_TRUE(r.ok) << depth << " " << r.message;
    EXPECT_FALSE(r.picture->numbered_colours);
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), r.picture->picture.pixels.begin()))
        << depth;
    // Entries the file does not give are black.
    for (int i = colours; i < 256; ++i) EXPECT_EQ(r.picture->picture.palette[3 * i + 1], 0);
  }
}

TEST(PictureFile, PaletteValuesRoundTo6Bits) {
  // round(v x 63 / 255): 0 0, 2 0 (0.49), 3 1 (0.74), 128 32 (31.6), 129 32 (31.87), 130 32
  // (32.1), 253 63 (62.5), 255 63.
  const std::vector<std::pair<int, int>> levels = {{0, 0},    {2, 0},    {3, 1},    {128, 32},
                                                   {129, 32}, {130, 32}, {253, 63}, {255, 63}};
  std::vector<Rgb8> palette;
  for (auto [v, level] : levels) palette.push_back({static_cast<std::uint8_t>(v), 0, 0});
  const Result r = read(png_file(kW, kH, PNG_COLOR_TYPE_PALETTE, 8, diagonal_indices(8), palette));
  ASSERT_TRUE(r.ok) << r.message;
  for (std::size_t i = 0; i < levels.size(); ++i)
    EXPECT_EQ(r.picture->picture.palette[3 * i], levels[i].second) << levels[i].first;
}

TEST(PictureFile, ColourPngsAreNumberedInOrderOfFirstAppearance) {
  // Two colours per 8-bit value of red that round to one 6-bit level: 512 8-bit colours, 64
  // after rounding.
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < kW * kH; ++i) {
    const int x = i % kW;
    rgb.push_back(static_cast<std::uint8_t>(255 - x % 256));
    rgb.push_back(0);
    rgb.push_back(static_cast<std::uint8_t>(i / kW % 2));
  }
  const Result r = read(png_file(kW, kH, PNG_COLOR_TYPE_RGB, 8, rgb));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(r.picture->numbered_colours);
  const Picture& p = r.picture->picture;
  EXPECT_EQ(p.pixels[0], 0);  // 255: level 63, the first colour met
  EXPECT_EQ(p.palette[0], 63);
  EXPECT_EQ(p.pixels[1], 0);  // 254 is level 63 as well
  EXPECT_EQ(p.pixels[3], 1);  // 252: level 62
  EXPECT_EQ(p.palette[3], 62);
  EXPECT_EQ(*std::max_element(p.pixels.begin(), p.pixels.end()), 63);

  // A grey image is a colour image too.
  std::vector<std::uint8_t> grey(kPixelCount, 128);
  const Result g = read(png_file(kW, kH, PNG_COLOR_TYPE_GRAY, 8, grey));
  ASSERT_TRUE(g.ok) << g.message;
  EXPECT_EQ(g.picture->picture.palette[0], 32);
  EXPECT_EQ(g.picture->picture.palette[2], 32);
}

TEST(PcxFile, EightBitPcxPicturesAreRead) {
  std::vector<std::uint8_t> pixels(kPixelCount);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint8_t>(i / 7 % 256);  // runs of 7, values above C0h too
  std::vector<Rgb8> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = {static_cast<std::uint8_t>(i), 255, 0};
  const Result r = read(testing::pcx_file(pixels, palette));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), r.picture->picture.pixels.begin()));
  EXPECT_EQ(r.picture->picture.palette[3 * 255], 63);
  EXPECT_EQ(r.picture->picture.palette[3 * 128 + 1], 63);
}

TEST(PictureFile, InterlacedPngsGiveTheSamePicture) {
  std::vector<Rgb8> palette(16);
  for (int i = 0; i < 16; ++i) palette[i] = {static_cast<std::uint8_t>(i * 16), 0, 255};
  const auto indices = diagonal_indices(16);
  std::vector<std::uint8_t> rgb(kPixelCount * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i / 3 % 7 * 40);
  for (const bool indexed : {true, false}) {
    const Result plain = indexed
                             ? read(png_file(kW, kH, PNG_COLOR_TYPE_PALETTE, 4, indices, palette))
                             : read(png_file(kW, kH, PNG_COLOR_TYPE_RGB, 8, rgb));
    const Result interlaced =
        indexed ? read(png_file(kW, kH, PNG_COLOR_TYPE_PALETTE, 4, indices, palette, true))
                : read(png_file(kW, kH, PNG_COLOR_TYPE_RGB, 8, rgb, {}, true));
    ASSERT_TRUE(plain.ok && interlaced.ok) << plain.message << interlaced.message;
    EXPECT_EQ(plain.picture->picture.pixels, interlaced.picture->picture.pixels) << indexed;
    EXPECT_EQ(plain.picture->picture.palette, interlaced.picture->picture.palette) << indexed;
  }
}

// The PNG's chunks around a compressed stream `idat`, the palette of `grey`.
std::string png_around(const std::string& idat_1, const std::string& idat_2 = {},
                       const std::string& ancillary = {}) {
  const std::string ihdr("\0\0\x01\x40\0\0\0\xC8\x08\x03\0\0\0", 13);  // 320x200, 8-bit indices
  std::string png = testing::png_signature() + testing::png_chunk("IHDR", ihdr) + ancillary +
                    testing::png_chunk("PLTE", std::string(6, '\x40')) +
                    testing::png_chunk("IDAT", idat_1);
  if (!idat_2.empty()) png += idat_2;
  return png + testing::png_chunk("IEND", "");
}

// Deflates `bytes` into `stream` and flushes, so that the output so far stands on its own.
std::string deflated(z_stream& stream, const std::string& bytes, int flush) {
  std::string out(bytes.size() + 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_NE(deflate(&stream, flush), Z_STREAM_ERROR);
  out.resize(out.size() - stream.avail_out);
  return out;
}

TEST(PictureFile, ReadingStopsOnceThePictureHasItsRows) {
  // The 200 rows (filter byte 0, then the indices), and after them a stream that would inflate to
  // a gigabyte of zeros, in a second IDAT chunk whose check value is wrong: a reader that went on
  // past the rows would spend seconds and then fail.
  std::string rows;
  const auto indices = diagonal_indices(2);
  for (int y = 0; y < kH; ++y)
    rows.append(1, '\0').append(reinterpret_cast<const char*>(&indices[y * kW]), kW);
  z_stream stream{};
  ASSERT_EQ(deflateInit(&stream, 9), Z_OK);
  const std::string head = deflated(stream, rows, Z_FULL_FLUSH);
  const std::string megabyte = deflated(stream, std::string(1 << 20, '\0'), Z_FULL_FLUSH);
  deflateEnd(&stream);
  std::string gigabyte;
  for (int i = 0; i < 1024; ++i) gigabyte += megabyte;
  std::string tail = testing::png_chunk("IDAT", gigabyte);
  tail.back() ^= 1;
  const Result r = read(png_around(head, tail));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(std::equal(indices.begin(), indices.end(), r.picture->picture.pixels.begin()));
  EXPECT_EQ(r.picture->picture.palette[0], 16);
}

TEST(PictureFile, AncillaryChunksAreSkippedUnread) {
  std::string rows;
  for (int y = 0; y < kH; ++y) rows.append(1, '\0').append(kW, '\x01');
  z_stream stream{};
  ASSERT_EQ(deflateInit(&stream, 9), Z_OK);
  const std::string idat = deflated(stream, rows, Z_FINISH);
  deflateEnd(&stream);
  // Text of a megabyte, a colour profile and a suggested palette that are not even well formed:
  // the picture needs none of them.
  const std::string ancillary =
      testing::png_chunk("tEXt", "Comment\0" + std::string(1 << 20, 'x')) +
      testing::png_chunk("iCCP", "broken") + testing::png_chunk("sPLT", "x") +
      testing::png_chunk("zTXt", "y");
  const Result r = read(png_around(idat, {}, ancillary));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.picture->picture.pixels[kPixelCount - 1], 1);
  // A chunk that declares 2^31 - 1 bytes in a file of a few dozen is the file cut short.
  std::string huge = png_around(idat, {}, testing::png_chunk("zTXt", "z"));
  const auto at = huge.find("zTXt") - 4;
  huge = huge.substr(0, at) + std::string("\x7F\xFF\xFF\xFF", 4) + "zTXt" + "k\0\0";
  const Result cut = read(huge);
  EXPECT_FALSE(cut.ok);
  EXPECT_NE(cut.message.find("truncated: the file ends after"), std::string::npos) << cut.message;
}

// Every malformed picture ends in one error naming what is wrong.
TEST(PictureFile, MalformedFilesAreRefusedWithTheReason) {
  const std::vector<Rgb8> grey = {{0, 0, 0}, {255, 255, 255}};
  const std::string good = png_file(kW, kH, PNG_COLOR_TYPE_PALETTE, 8, diagonal_indices(2), grey);
  // A palette chunk of 257 entries, which libpng itself would not write.
  const std::string ihdr("\0\0\x01\x40\0\0\0\xC8\x08\x03\0\0\0", 13);
  const std::string long_palette = testing::png_signature() + testing::png_chunk("IHDR", ihdr) +
                                   testing::png_chunk("PLTE", std::string(257 * 3, '\x10')) +
                                   testing::png_chunk("IEND", "");
  std::string damaged = good;
  damaged[good.find("IDAT") + 10] ^= 0x55;
  std::string bad_crc = good;
  bad_crc[good.find("PLTE") + 4] ^= 0x55;
  std::string pcx = testing::pcx_file(diagonal_indices(4), {});
  std::string pcx_5bit = pcx;
  pcx_5bit[3] = 5;
  std::string pcx_no_palette = pcx;
  pcx_no_palette[pcx.size() - 769] = 0;
  const std::string pcx_cut = pcx.substr(0, 3000) + pcx.substr(pcx.size() - 769);

  struct Case {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"", "is an empty file"},
      {"GIF89a....", "damaged GIF"},
      {good.substr(0, good.size() / 2), "truncated"},
      {good.substr(0, 20), "truncated"},
      {long_palette, "the palette has 257 entries; at most 256 fit"},
      {damaged, "damaged PNG: the compressed pixels (IDAT) do not decompress"},
      {bad_crc, "damaged PNG: the PLTE chunk's bytes do not match its CRC"},
      {pcx.substr(0, 100), "shorter than the 128-byte PCX header"},
      {pcx_5bit, "is a PCX of 1 plane(s) of 5 bits"},
      {pcx_no_palette, "no 256-colour palette"},
      {pcx_cut, "truncated: the pixel data ends in row"},
  };
  // Fewer bytes than a PNG signature, given to the PNG reader itself.
  for (std::size_t n = 0; n < 8; ++n) {
    PictureFile picture;
    Diagnostics diagnostics;
    EXPECT_EQ(read_png_as_is({reinterpret_cast<const std::uint8_t*>(good.data()), n}, "p", picture,
                             diagnostics),
              AsIs::failed);
    EXPECT_EQ(diagnostics.error_count(), 1) << n;
  }
  for (const Case& c : cases) {
    const Result r = read(c.bytes);
    EXPECT_FALSE(r.ok) << c.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.message << "\n" << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
  }
}

}  // namespace
}  // namespace mode13::authoring
