// Every content image unpacks: a property over generated images, each a built-in show with the
// parts changed that folders find hardest to give back, which must unpack to a folder in memory
// that builds to the same content byte for byte (unpacked_folder builds it again and throws when it
// does not). The fuzzing of content images holds the same property over any image.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "authoring/folder/show_folder.hpp"
#include "authoring/folder/unpack.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"

namespace mode13::authoring {
namespace {

// A script area of pieces that the script's reader and the line-break rule treat each their own
// way: commands whole and broken, end markers where the reader takes them and where it does not,
// brackets, blanks at either end, zero bytes, and any byte at all.
void random_script(std::mt19937& random, ScriptText& script) {
  static const char* const kPieces[] = {
      "[END]",  "[[",   "[",        "]",      " ",          "  ",     "[Tf,1]",
      "[Tf,2]", "[Tc,", "[Ti,9,1]", "[Sw,0]", "[E",         "[Q",     "Hello",
      "x",      ",",    "[[END]",   "\0",     "[Tg,0,1,2]", "[Ts,1]", "[Cc,0,1,2,0,1]"};
  script.fill(0);
  const std::size_t length = random() % 120;
  std::size_t at = 0;
  for (std::size_t k = 0; k < length && at < script.size(); ++k) {
    if (random() % 8 == 0) {
      script[at++] = static_cast<std::uint8_t>(random());
      continue;
    }
    const char* piece = kPieces[random() % std::size(kPieces)];
    const std::size_t n = *piece ? std::strlen(piece) : 1;
    for (std::size_t i = 0; i < n && at < script.size(); ++i)
      script[at++] = static_cast<std::uint8_t>(piece[i]);
  }
}

std::unique_ptr<ShowContent> generated_show(std::mt19937& random) {
  auto content = std::make_unique<ShowContent>();
  read_image(builtin_image(), *content);
  random_script(random, content->script);
  // Font tables: heights a PSF holds and ones it does not, selectors of fonts and of none.
  for (int f = 0; f < kFontCount; ++f) {
    if (random() % 3 != 0) continue;
    content->font_table.height[f] = static_cast<std::uint16_t>(random() % 20);
    content->font_table.rom_selector[f] =
        static_cast<std::uint16_t>(random() % 3 == 0 ? 0 : random());
  }
  for (auto& slot : content->custom_fonts)
    if (random() % 2) slot[random() % slot.size()] = static_cast<std::uint8_t>(random());
  // Settings outside the show's ranges, palette levels above 63, a message that does not match
  // its check, a song header of any bytes.
  if (random() % 2) content->options.entry_effect = static_cast<std::uint8_t>(random());
  if (random() % 2)
    content->ramp_sizes[random() % kRampPatternCount] = static_cast<std::uint8_t>(random());
  if (random() % 2)
    content->picture.palette[random() % 768] = static_cast<std::uint8_t>(64 + random() % 192);
  if (random() % 2) content->closing_message[random() % 64] = static_cast<std::uint8_t>(random());
  if (random() % 2) content->song[random() % 36] = static_cast<std::uint8_t>(random());
  if (random() % 2) content->band.band_y = static_cast<std::uint16_t>(random());
  if (random() % 3 == 0) content->music_on = static_cast<std::uint8_t>(random());
  return content;
}

TEST(Unpack, EveryGeneratedImageUnpacksToAFolderThatBuildsItAgain) {
  std::mt19937 random(20240613);
  for (int round = 0; round < 60; ++round) {
    const auto content = generated_show(random);
    try {
      const MemoryFolder folder = unpacked_folder(*content, "generated");
      // And the folder, as a user builds it, gives the content again.
      auto built = std::make_unique<ShowContent>();
      Diagnostics diagnostics;
      ASSERT_TRUE(load_show_folder(folder, *built, diagnostics)) << round;
      EXPECT_EQ(std::memcmp(built.get(), content.get(), sizeof(ShowContent)), 0) << round;
    } catch (const std::logic_error& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace mode13::authoring
