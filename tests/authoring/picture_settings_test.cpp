// The [picture] table of show.toml: each setting reaches the importer, and each mistake is said
// at its place; the picture in a show folder, with the note that 'mode13 check' gives and the
// entries that the show's cycling rotates kept from a converted photo.

#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "authoring/folder/folder_source.hpp"
#include "authoring/folder/show_folder.hpp"
#include "support/image_files.hpp"

namespace mode13::authoring {
namespace {

struct Loaded {
  bool ok = false;
  std::unique_ptr<ShowContent> content = std::make_unique<ShowContent>();
  Diagnostics diagnostics;
  std::string first() const {
    return diagnostics.all().empty() ? "" : Diagnostics::one_line(diagnostics.in_file_order()[0]);
  }
};

// A photo-like RGB PNG of `w` x `h`: gradients in every hue.
std::string photo_png(int w, int h) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / (w - 1)),
                             static_cast<std::uint8_t>(y * 255 / (h - 1)),
                             static_cast<std::uint8_t>((x + 2 * y) % 256)});
  return testing::png_file(w, h, PNG_COLOR_TYPE_RGB, 8, rgb);
}

// The folder of `toml` and photo.png, a photo of 400x300 or, for the mistakes, of 8x6.
Loaded load(const std::string& toml, bool small = false) {
  static const std::string big_photo = photo_png(400, 300), small_photo = photo_png(8, 6);
  const std::string& photo = small ? small_photo : big_photo;
  MemoryFolder folder("show");
  folder.add("show.toml", toml);
  folder.add("photo.png", std::vector<std::uint8_t>(photo.begin(), photo.end()));
  Loaded out;
  out.ok = load_show_folder(folder, *out.content, out.diagnostics);
  return out;
}

std::set<int> entries_used(const Picture& p) {
  return {p.pixels.begin(), p.pixels.end()};
}

TEST(PictureSettings, TheTableReachesTheImporter) {
  const Loaded l = load(R"([picture]
file = "photo.png"
fit = "contain"
focus = "top"
background = "#ff0000"
colours = 64
reserve = ["240-255", 7]
dither = "ordered"
dither_strength = 50

[[picture.colour]]
entries = "200-203"
colours = ["#000000", "#ffffff"]

[[picture.colour]]
entries = 9
colours = "#00ff00"

[[picture.cycle]]
entries = "100-103"
colours = ["#0000ff", "#00ffff"]
match = 20

[cycling]
slots = [{ slot = 0, mode = "off" }]
)");
  ASSERT_TRUE(l.ok) << l.first();
  const Picture& p = l.content->picture;
  // Contain at the top: the 4:3 photo fills the screen (no bars), so the red background shows
  // nowhere; ordered dither, at most 64 own colours and 4 cycling, none reserved used.
  const std::set<int> used = entries_used(p);
  int own = 0;
  for (const int e : used) {
    EXPECT_FALSE(e == 7 || e == 9 || e >= 240 || (e >= 200 && e <= 203)) << e;
    own += e < 100 || e > 103;
  }
  EXPECT_LE(own, 64);
  EXPECT_EQ(p.palette[3 * 9 + 1], 63);  // the one colour of entries 9
  EXPECT_EQ(p.palette[3 * 203], 63);    // the gradient's white end
  EXPECT_EQ(p.palette[3 * 100 + 2], 63);
  ASSERT_EQ(l.diagnostics.infos().size(), 1u);
  EXPECT_EQ(Diagnostics::one_line(l.diagnostics.infos()[0]),
            "show/photo.png: info: 400\u00D7300 PNG, scaled to 320\u00D7200, " +
                std::to_string(own) + " colours (22 reserved), " +
                std::to_string(used.size() - own) + " cycling, ordered dither");
}

TEST(PictureSettings, TheShowsCyclingRangesAreKeptFromAConvertedPicture) {
  // The built-in show rotates entries 160-175 from the start: a photo's own colours stay out of
  // them, so nothing of it flickers; a [[picture.cycle]] over them gives them colours that cycle.
  const Loaded plain = load("picture = \"photo.png\"\n");
  ASSERT_TRUE(plain.ok) << plain.first();
  for (const int e : entries_used(plain.content->picture)) EXPECT_FALSE(e >= 160 && e <= 175) << e;
  EXPECT_NE(Diagnostics::one_line(plain.diagnostics.infos().at(0)).find("(16 reserved)"),
            std::string::npos);
  const Loaded cycled = load(
      "[picture]\nfile = \"photo.png\"\n[[picture.cycle]]\nentries = \"160-175\"\n"
      "colours = [\"#202080\", \"#4040ff\", \"#202080\"]\nmatch = 30\n");
  ASSERT_TRUE(cycled.ok) << cycled.first();
  int in_range = 0;
  for (const std::uint8_t e : cycled.content->picture.pixels) in_range += e >= 160 && e <= 175;
  EXPECT_GT(in_range, 100);
}

TEST(PictureSettings, MistakesAreSaidAtTheirPlace) {
  struct Case {
    std::string toml;
    const char* where;
    const char* message;
  };
  const std::string head = "[picture]\nfile = \"photo.png\"\n";
  const Case cases[] = {
      {head + "fit = \"cuver\"\n", "show.toml:3:7",
       "picture.fit \"cuver\" is not one of its names (did you mean \"cover\"?)"},
      {head + "fit = \"square\"\n", "show.toml:3:7",
       "the names are \"cover\", \"contain\", \"stretch\""},
      {head + "focus = \"middle\"\n", "show.toml:3:9",
       "\"centre\", \"top\", \"bottom\", \"left\", \"right\""},
      {head + "dither = 1\n", "show.toml:3:10", "picture.dither is a string, not an integer"},
      {head + "background = \"#12345\"\n", "show.toml:3:14",
       "is not a colour (a colour is written \"#rrggbb\""},
      {head + "colours = 0\n", "show.toml:3:11", "picture.colours is 0; it holds 1 to 256"},
      {head + "dither_strength = 101\n", "show.toml:3:19", "holds 0 to 100"},
      {head + "reserve = \"240-255\"\n", "show.toml:3:11", "a list of entries and ranges"},
      {head + "reserve = [\"255-240\"]\n", "show.toml:3:12", "is not a palette entry or range"},
      {head + "reserve = [256]\n", "show.toml:3:12", "holds 0 to 255"},
      {head + "reserve = [\"0-255\"]\n", "show.toml:3:11", "none is left for the picture"},
      {head + "reserve = [\"0-199\"]\ncolours = 100\n", "show.toml:4:11",
       "picture.colours is 100, but 56 entries are left for the picture (200 are reserved"},
      {head + "[[picture.cycle]]\nentries = \"1-4\"\ncolours = \"#ffffff\"\n", "show.toml:5:11",
       "a cycling range's colours are a gradient of two or more stops"},
      {head + "reserve = [3]\n[[picture.cycle]]\nentries = \"1-4\"\ncolours = [\"#000000\", "
              "\"#ffffff\"]\n",
       "show.toml:5:11", "entry 3 of this cycling range is reserved or given a colour"},
      {head + "[[picture.cycle]]\ncolours = [\"#000000\", \"#ffffff\"]\n", "show.toml:3:1",
       "a cycling range needs its entries and its colours"},
      {head + "[[picture.colour]]\nentries = 3\ncolours = \"#fff\"\nspeed = 1\n", "show.toml:5:11",
       "is not a colour"},
      {head + "[[picture.cycle]]\nentries = 3\ncolours = [\"#000000\", \"#ffffff\"]\nmatch = 0\n",
       "show.toml:6:9", "holds 1 to 50"},
      {head + "fitt = \"cover\"\n", "show.toml:3:1",
       "unknown setting picture.fitt (did you mean picture.fit?)"},
      {"[picture]\nfit = \"cover\"\n", "show.toml:1:1", "[picture] names no file"},
      {"picture = \"photo.png\"\n[picture]\nfit = \"cover\"\n", "show.toml:2:1",
       "[picture] would make picture a table, but picture is already a setting"},
  };
  for (const Case& c : cases) {
    const Loaded l = load(c.toml, true);
    EXPECT_FALSE(l.ok) << c.toml;
    const std::string first = l.first();
    EXPECT_NE(first.find(std::string("show/") + c.where), std::string::npos) << c.toml << "\n"
                                                                             << first;
    EXPECT_NE(first.find(c.message), std::string::npos) << c.toml << "\n" << first;
  }
}

}  // namespace
}  // namespace mode13::authoring
