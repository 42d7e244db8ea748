// Mode13's licence and the notices of what its programs carry: `mode13 --licences` prints LICENSE
// and NOTICES.md as they stand, a built intro carries the same text in itself, and the notice of
// the BIOS fonts is the one that their provenance file quotes.

#include <gtest/gtest.h>

#include <string>

#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::read_file;

std::string licence_and_notices() {
  return read_file(MODE13_SOURCE_DIR "/LICENSE") + "\n" +
         read_file(MODE13_SOURCE_DIR "/NOTICES.md");
}

TEST(Licences, ModeThirteenPrintsItsZlibLicenceAndEveryLibrarysNotice) {
  const ProcessResult r = testing::mode13({"--licences"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out == licence_and_notices()) << "mode13 --licences is not LICENSE + NOTICES.md";
  ASSERT_TRUE(r.out.starts_with("Copyright (c) 2027 the Mode13 authors\n")) << r.out.substr(0, 80);
  for (const char* text :
       {"This software is provided 'as-is', without any express or implied\nwarranty.",
        "3. This notice may not be removed or altered from any source distribution.",
        // Each library, and the lines its licence turns on.
        "## libpng", "PNG Reference Library", "## zlib", "Jean-loup Gailly and Mark Adler",
        "## giflib", "Eric S. Raymond", "## libjpeg-turbo", "Independent JPEG Group",
        "GCC RUNTIME LIBRARY EXCEPTION", "Version 3.1, 31 March 2009", "## The BIOS fonts",
        "Dmitry Bolkhovityanov", "## SDL2", "Sam Lantinga", "## The emscripten runtime",
        "The Emscripten Authors", "Rich Felker", "LLVM Exceptions", "dlmalloc"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  EXPECT_EQ(testing::mode13({"licences"}).out, r.out);

  const std::string help = testing::mode13({"--help"}).out;
  EXPECT_NE(help.find("  --licences "), std::string::npos) << help.substr(0, 800);
}

TEST(Licences, EveryBuiltIntroCarriesTheLicenceAndTheNotices) {
  testing::TempDir dir;
  const std::string intro = dir / "x-intro";
  const ProcessResult built = testing::mode13({"build", "builtin", "-o", intro});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_NE(read_file(intro).find(licence_and_notices()), std::string::npos);
}

// The u_vga16 notice, from its first line to its last.
std::string vga16_notice(const std::string& text) {
  const std::size_t from = text.find("== u_vga16.bdf");
  if (from == std::string::npos) return "";
  const std::string block = text.substr(from, text.find("```", from) - from);
  return block.substr(0, block.find_last_not_of('\n') + 1);
}

TEST(Licences, TheBiosFontsNoticeIsTheOneTheirProvenanceQuotes) {
  const std::string quoted = vga16_notice(read_file(MODE13_SOURCE_DIR "/NOTICES.md"));
  EXPECT_NE(quoted.find("Copyright © 2000, 2001 by Dmitry Bolkhovityanov"), std::string::npos);
  EXPECT_EQ(quoted, vga16_notice(read_file(MODE13_SOURCE_DIR "/machine/pc/BIOS_FONTS_NOTICE.md")));
}

}  // namespace
}  // namespace mode13
