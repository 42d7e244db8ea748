// The figures of the README's "Running on DOS" come from the program and from DOSBox, so that they
// cannot go stale: the DOS program's size and its parts are those of the player as it is built,
// and the table of its pace is bench/dos_pace's output, one row of which is measured again here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "content/content_image.hpp"
#include "support/process.hpp"
#include "support/readme_figures.hpp"
#include "support/run_outputs.hpp"

#if MODE13_DOSBOX_TESTS
#include "machine/dos/dos_pace.hpp"
#endif

namespace mode13 {
namespace {

#if MODE13_DOS_PLAYER_BUILT

// The README's "Running on DOS" section.
std::string dos_section() {
  return testing::readme_section("Running on DOS");
}

using testing::number_before;

// The sizes of an ELF32 file's sections, by name.
std::map<std::string, std::uint32_t> section_sizes(const std::string& elf) {
  const auto u16 = [&](std::size_t at) {
    std::uint16_t v;
    std::memcpy(&v, elf.data() + at, 2);
    return std::size_t{v};
  };
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, elf.data() + at, 4);
    return v;
  };
  std::map<std::string, std::uint32_t> sizes;
  if (elf.size() < 52 || elf.compare(0, 4,
                                     "\x7f"
                                     "ELF") != 0)
    return sizes;
  const std::size_t table = u32(0x20), entry = u16(0x2E), count = u16(0x30);
  const std::size_t names = u32(table + u16(0x32) * entry + 16);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t header = table + i * entry;
    sizes[elf.c_str() + names + u32(header)] = u32(header + 20);
  }
  return sizes;
}

// "Every such program is N bytes: A KB of code and tables, B KB of stacks, the C KB content image
// and the show's D KB of working state": the built player's size and its parts, in kB of 1000
// bytes rounded.
TEST(DosReadme, GivesTheProgramsSizeAndItsParts) {
  const std::string section = dos_section();
  ASSERT_FALSE(section.empty()) << "no section \"Running on DOS\" in the README";
  const std::string player = testing::read_file(MODE13_BIN_DIR "/intro-dos.exe");
  ASSERT_FALSE(player.empty());
  EXPECT_EQ(number_before(section, " bytes: "), static_cast<long>(player.size()))
      << "the README's \"Every such program is N bytes\"";
  // Every show makes a program of the same size.
  testing::TempDir dir;
  const auto built =
      testing::mode13({"build", MODE13_SOURCE_DIR "/examples/tour", "-o", dir / "TOUR.EXE"});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(testing::read_file(dir / "TOUR.EXE").size(), player.size());

  auto sizes =
      section_sizes(testing::read_file(MODE13_BUILD_DIR "/tools/dos-player/intro-dos.elf"));
  ASSERT_TRUE(sizes.count(".text") && sizes.count(".stacks") && sizes.count(".far_data"));
  const auto kb = [](double bytes) { return std::lround(bytes / 1000); };
  const double far = sizes[".far_data"];
  EXPECT_EQ(number_before(section, " KB of code and tables"),
            kb(sizes[".text"] + sizes[".rodata"] + sizes[".data"] + sizes[".bss"]));
  EXPECT_EQ(number_before(section, " KB of stacks"), kb(sizes[".stacks"]));
  EXPECT_EQ(number_before(section, " KB content image"), kb(kImageSize));
  EXPECT_EQ(number_before(section, " KB of working state"), kb(far - kImageSize));
}

#endif  // MODE13_DOS_PLAYER_BUILT

#if MODE13_DOSBOX_TESTS

// The cycle count whose row is measured again: the quickest to play through in DOSBox.
constexpr int kCheckedCycles = 50000;

// The README's table of the pace is what bench/dos_pace prints (its head, then a row for each
// cycle count), and the row of kCheckedCycles is what DOSBox measures now: a change to the
// player's pace shows here, and `build/release/bin/dos-pace` with the table's cycle counts
// gives the table again.
TEST(DosReadme, GivesThePaceThatDosPaceMeasures) {
  const std::string section = dos_section();
  const std::string head = testing::dos_pace_table_head();
  const auto at = section.find(head);
  ASSERT_NE(at, std::string::npos) << "the README's table of the pace has not the head\n" << head;
  const std::string row_start = "| " + std::to_string(kCheckedCycles) + " |";
  const auto row = section.find("\n" + row_start, at);
  ASSERT_NE(row, std::string::npos) << "no row for " << kCheckedCycles << " cycles";
  const std::string written = section.substr(row + 1, section.find('\n', row + 1) - row);
  std::string log;
  const auto pace = testing::measure_dos_pace(kCheckedCycles, log);
  ASSERT_TRUE(pace) << "DOSBox did not play the tour through:\n" << log;
  EXPECT_EQ(written, testing::dos_pace_table_row(*pace))
      << "the pace has changed: build/release/bin/dos-pace with the table's cycle counts prints "
         "the README's table again";
}

#endif  // MODE13_DOSBOX_TESTS

}  // namespace
}  // namespace mode13
