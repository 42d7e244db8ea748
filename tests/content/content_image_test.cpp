/*
 * Checks the byte layout of a show's image in both directions: write_image turns a ShowContent
 * into bytes, read_image fills one from bytes, and find_embedded_image looks for an image inside a
 * larger file. The tests start from the builtin image, change some fields or bytes, and compare
 * the result with fixed offsets, error texts or a second trip through the writer. An image is a
 * 16-byte header followed by a payload of 105036 bytes, so a change of layout shows up here as a
 * moved offset or a different length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"

namespace mode13 {
namespace {

// The content goes on the heap because it holds the fields of a payload of over 100 KB, a heavy
// load for a stack frame.
std::unique_ptr<ShowContent> builtin_content() {
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  return content;
}

TEST(ContentImage, WriteThenReadIsByteIdentical) {
  auto content = builtin_content();
  content->band.band_y = 123;
  content->script[6999] = 0xEE;
  // This value is not computed from the closing message, so the trip also shows that read_image
  // takes the check field as stored, without comparing it.
  content->message_check = 0xDEADBEEF;
  const ContentImage first = write_image(*content);
  auto again = std::make_unique<ShowContent>();
  read_image(first, *again);
  EXPECT_EQ(write_image(*again), first);
}

TEST(ContentImage, HeaderAndFieldsLieAtTheirOffsets) {
  auto content = builtin_content();
  content->scroll_speed = 0x1234;
  content->message_check = 0x11223344;
  content->font_table.rom_selector[7] = 0xABCD;
  content->song[20] = 7;
  const ContentImage image = write_image(*content);
  // Bytes 0-7 are the magic, 8-9 the version, 10-11 a reserved word and 12-15 the payload size,
  // low byte first: 4C 9A 01 00 is 0x19A4C, or 105036.
  const std::uint8_t header[16] = {0x89, 0x53, 0x48, 0x4F, 0x57, 0x0D, 0x0A, 0x1A,
                                   0x01, 0x00, 0x00, 0x00, 0x4C, 0x9A, 0x01, 0x00};
  EXPECT_EQ(0, std::memcmp(image.data(), header, 16));
  const auto at = [&](std::size_t payload_offset) { return image[16 + payload_offset]; };
  EXPECT_EQ(at(104932), 0x34);
  EXPECT_EQ(at(104933), 0x12);
  // The last four bytes of the payload: 105032 + 4 = 105036.
  EXPECT_EQ(at(105032), 0x44);
  EXPECT_EQ(at(105035), 0x11);
  EXPECT_EQ(at(81867 + 14), 0xCD);  // rom_selector[7], after the eight heights
  EXPECT_EQ(at(81867 + 15), 0xAB);
  EXPECT_EQ(at(71851 + 20), 7);
  EXPECT_EQ(song_note_count(content->song), 7);
}

TEST(ContentImage, DamagedImagesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    const char* reason;
  };
  // Each reason shows which check spoke. An empty input is reported as bad magic, while a bare
  // header passes that check and is refused for its length. Setting byte 11 gives 256 because it
  // is the high byte of the reserved word.
  const Case cases[] = {
      {"magic", [](auto& b) { b[1] = 'X'; }, "magic"},
      {"version", [](auto& b) { b[8] = 2; }, "version 2"},
      {"reserved", [](auto& b) { b[11] = 1; }, "reserved header word is 256"},
      {"payload size", [](auto& b) { b[12] = 0x4B; }, "payload size field is 105035"},
      {"one byte short", [](auto& b) { b.pop_back(); }, "105051 bytes long"},
      {"one byte long", [](auto& b) { b.push_back(0); }, "105053 bytes long"},
      {"only a header", [](auto& b) { b.resize(16); }, "16 bytes long"},
      {"empty", [](auto& b) { b.clear(); }, "magic"},
  };
  const ContentImage good = builtin_image();
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    c.damage(bytes);
    auto content = std::make_unique<ShowContent>();
    try {
      read_image(bytes, *content);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(ContentImage, EmbeddedImageIsFoundOnlyWhenItIsTheOnlyOne) {
  const ContentImage image = builtin_image();
  // Program bytes, then a bare magic with a wrong version, then the real image, then more bytes.
  const std::size_t offset = 1001 + 9;
  std::vector<std::uint8_t> file(offset + kImageSize + 77, 0x90);
  std::copy(image.begin(), image.begin() + 8, file.begin() + 1001);
  // The version byte of the false header, at 1001 + 8. The real image begins on the very next
  // byte, so the search must carry on close behind a magic it rejects.
  file[1009] = 9;
  std::copy(image.begin(), image.end(), file.begin() + offset);
  EXPECT_EQ(find_embedded_image(file), offset);

  EXPECT_EQ(find_embedded_image(std::vector<std::uint8_t>(5000, 0)), std::nullopt);
  // A header whose payload would run past the end of the file is not an image.
  const std::vector<std::uint8_t> cut(image.begin(), image.end() - 1);
  EXPECT_EQ(find_embedded_image(cut), std::nullopt);

  std::vector<std::uint8_t> two(2 * kImageSize);
  std::copy(image.begin(), image.end(), two.begin());
  std::copy(image.begin(), image.end(), two.begin() + kImageSize);
  // Two whole images leave no single answer, so the search throws instead of picking the first.
  EXPECT_THROW(find_embedded_image(two), ImageError);
}

}  // namespace
}  // namespace mode13
