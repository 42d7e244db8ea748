#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "support/content_images.hpp"

namespace mode13 {
namespace {

using testing::resealed;
using testing::version1;

// The content goes on the heap because it holds the fields of a payload of over 100 KB, a heavy
// load for a stack frame.
std::unique_ptr<ShowContent> builtin_content() {
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  return content;
}

bool same_content(const ShowContent& a, const ShowContent& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ContentImage, WriteThenReadIsByteIdentical) {
  auto content = builtin_content();
  content->band.band_y = 123;
  content->script[6999] = 0xEE;
  content->message_check = 0xDEADBEEF;
  const ContentImage first = write_image(*content);
  auto again = std::make_unique<ShowContent>();
  EXPECT_EQ(read_image(first, *again), 2);
  EXPECT_EQ(write_image(*again), first);
}

TEST(ContentImage, HeaderAndFieldsLieAtTheirOffsets) {
  auto content = builtin_content();
  content->scroll_speed = 0x1234;
  content->message_check = 0x11223344;
  content->font_table.rom_selector[7] = 0xABCD;
  content->song[20] = 7;
  const ContentImage image = write_image(*content);
  // Magic, version 2, the reserved word, then the check value: the CRC-32 of the payload (here
  // from zlib's implementation of the same CRC).
  const std::uint8_t header[12] = {0x89, 0x53, 0x48, 0x4F, 0x57, 0x0D,
                                   0x0A, 0x1A, 0x02, 0x00, 0x00, 0x00};
  EXPECT_EQ(0, std::memcmp(image.data(), header, 12));
  const std::uint32_t check = static_cast<std::uint32_t>(
      ::crc32(::crc32(0L, Z_NULL, 0), image.data() + 16, static_cast<uInt>(kPayloadSize)));
  EXPECT_EQ(image[12] | image[13] << 8 | image[14] << 16 | std::uint32_t{image[15]} << 24, check);
  const auto at = [&](std::size_t payload_offset) { return image[16 + payload_offset]; };
  EXPECT_EQ(at(104932), 0x34);
  EXPECT_EQ(at(104933), 0x12);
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
    bool show_damaged;  // refused by the check value (ShowDamaged)
  };
  const char* const kDamaged = "the show is damaged (its check value does not match)";
  const std::size_t kMiddle = kImageHeaderSize + kPayloadSize / 2;
  const Case cases[] = {
      {"magic", [](auto& b) { b[1] = 'X'; }, "magic", false},
      {"version", [](auto& b) { b[8] = 7; }, "version 7", false},
      {"version 3", [](auto& b) { b[8] = 3; }, "version 3", false},
      // Version 1 has the payload size where version 2 has the check value.
      {"version 1", [](auto& b) { b[8] = 1; }, "payload size field is", false},
      {"reserved", [](auto& b) { b[11] = 1; }, "reserved header word is 256", false},
      {"check value", [](auto& b) { b[12] ^= 0x01; }, kDamaged, true},
      {"check value's last byte", [](auto& b) { b[15] ^= 0x80; }, kDamaged, true},
      {"a payload byte in the middle", [&](auto& b) { b[kMiddle] ^= 0x20; }, kDamaged, true},
      {"the first payload byte", [](auto& b) { ++b[16]; }, kDamaged, true},
      {"the last payload byte", [](auto& b) { b.back() ^= 0xFF; }, kDamaged, true},
      {"two neighbouring payload bytes swapped",
       [](auto& b) {
         auto at =
             std::adjacent_find(b.begin() + kImageHeaderSize + 771, b.end(), std::not_equal_to<>());
         std::iter_swap(at, at + 1);
       },
       kDamaged, true},
      {"one byte short", [](auto& b) { b.pop_back(); }, "105051 bytes long", false},
      {"one byte long", [](auto& b) { b.push_back(0); }, "105053 bytes long", false},
      {"only a header", [](auto& b) { b.resize(16); }, "16 bytes long", false},
      {"half a header", [](auto& b) { b.resize(12); }, "truncated header: 12 bytes", false},
      {"empty", [](auto& b) { b.clear(); }, "magic", false},
  };
  const ContentImage good = builtin_image();
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    c.damage(bytes);
    auto content = std::make_unique<ShowContent>();
    content->scroll_speed = 0x5A5A;  // what the reader must leave as it is
    const ShowContent before = *content;
    try {
      read_image(bytes, *content);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ShowDamaged& e) {
      EXPECT_TRUE(c.show_damaged) << c.name << ": " << e.what();
      EXPECT_EQ(std::string(e.what()), std::string(kDamaged) + "; build it again");
    } catch (const ImageError& e) {
      EXPECT_FALSE(c.show_damaged) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": " << e.what();
    }
    EXPECT_TRUE(same_content(*content, before)) << c.name << ": written though refused";
  }
}

// Images written before images carried a check value are read as they are, even changed, and
// written again as version 2.
TEST(ContentImage, Version1ImagesAreReadUncheckedAndWrittenAgainWithTheirCheckValue) {
  const auto builtin = builtin_content();
  const ContentImage old = version1(builtin_image());
  auto content = std::make_unique<ShowContent>();
  EXPECT_EQ(read_image(old, *content), 1);
  EXPECT_TRUE(same_content(*content, *builtin));
  EXPECT_EQ(write_image(*content), builtin_image());

  ContentImage changed = old;
  changed[kImageHeaderSize + 100] ^= 0x10;
  EXPECT_EQ(read_image(changed, *content), 1);
  EXPECT_EQ(write_image(*content), resealed(changed));

  ContentImage wrong_size = old;
  wrong_size[12] = 0x4B;
  try {
    read_image(wrong_size, *content);
    ADD_FAILURE() << "a version 1 image with the wrong payload size accepted";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("payload size field is 105035 bytes, must be 105036"),
              std::string::npos)
        << e.what();
  }
}

TEST(ContentImage, EmbeddedImageIsFoundOnlyWhenItIsTheOnlyOne) {
  const ContentImage image = builtin_image();
  // Program bytes, then a bare magic with a wrong version, then the real image, then more bytes
  // and a header too near the end for its payload.
  const std::size_t offset = 1001 + 9;
  std::vector<std::uint8_t> file(offset + kImageSize + 77, 0x90);
  std::copy(image.begin(), image.begin() + 8, file.begin() + 1001);
  file[1009] = 9;
  std::copy(image.begin(), image.end(), file.begin() + offset);
  std::copy(image.begin(), image.begin() + 16, file.end() - 20);
  EXPECT_EQ(find_embedded_image(file), offset);

  // Found whatever its payload holds, so that a damaged intro is said to be damaged; and found
  // in the form of images written before the check value.
  for (const ContentImage& other : {resealed(image), version1(image)}) {
    std::vector<std::uint8_t> copy = file;
    std::copy(other.begin(), other.end(), copy.begin() + offset);
    copy[offset + kImageHeaderSize + 5000] ^= 1;
    EXPECT_EQ(find_embedded_image(copy), offset);
  }

  // A copy of the header alone elsewhere (a constant of the program's) is passed over for the
  // image its payload matches; with the image damaged, neither can be told for the image.
  std::vector<std::uint8_t> with_copy = file;
  std::copy(image.begin(), image.begin() + 16, with_copy.begin() + 100);
  EXPECT_EQ(find_embedded_image(with_copy), offset);
  with_copy[offset + kImageHeaderSize + 5000] ^= 1;
  EXPECT_THROW(find_embedded_image(with_copy), ImageError);

  EXPECT_EQ(find_embedded_image(std::vector<std::uint8_t>(5000, 0)), std::nullopt);
  // A header whose payload would run past the end of the file is not an image.
  const std::vector<std::uint8_t> cut(image.begin(), image.end() - 1);
  EXPECT_EQ(find_embedded_image(cut), std::nullopt);

  const ContentImage old = version1(image);
  std::vector<std::uint8_t> two(2 * kImageSize);
  std::copy(image.begin(), image.end(), two.begin());
  std::copy(old.begin(), old.end(), two.begin() + kImageSize);
  EXPECT_THROW(find_embedded_image(two), ImageError);
}

}  // namespace
}  // namespace mode13
