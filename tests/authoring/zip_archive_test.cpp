// Show folders as .zip archives: what write_zip makes, Info-ZIP's unzip reads back and read_zip
// reads back; what zip makes, read_zip reads; and damaged or hostile archives are refused in one
// line that names the archive, before they take much memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "authoring/folder/zip_archive.hpp"
#include "support/process.hpp"

namespace mode13::authoring {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::vector<std::uint8_t>>;

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

// A small show folder: text that deflates well, bytes that do not (stored), a file in a folder
// and an empty one.
Files sample_files() {
  std::vector<std::uint8_t> noise(3000);
  std::uint32_t x = 12345;
  for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  std::string script;
  for (int i = 0; i < 200; ++i) script += "Hello, world! [Tc,250]\n";
  return {{"show.toml", bytes_of("picture = \"picture.png\"\nscript = \"script.txt\"\n")},
          {"script.txt", bytes_of(script)},
          {"picture.png", noise},
          {"fonts/display.psf", bytes_of(std::string(4096, '\x5A'))},
          {"empty.txt", {}}};
}

std::string message_of(const std::vector<std::uint8_t>& zip) {
  try {
    read_zip(zip, "show.zip");
  } catch (const ZipError& e) {
    return e.what();
  }
  return "(read)";
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::size_t find32(const std::vector<std::uint8_t>& b, std::uint32_t v, std::size_t from = 0) {
  for (std::size_t at = from; at + 4 <= b.size(); ++at)
    if ((b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24) ==
        v)
      return at;
  return std::string::npos;
}

TEST(ZipArchive, WritesTheFolderSoThatUnzipAndReadZipGiveItBack) {
  const Files files = sample_files();
  const auto zip = write_zip(files, "tour");
  EXPECT_EQ(write_zip(files, "tour"), zip);  // the same folder, the same bytes

  const ZipFolder back = read_zip(zip, "tour.zip");
  EXPECT_EQ(back.folder, "tour");
  EXPECT_EQ(back.files, files);
  EXPECT_LT(zip.size(), 3000u + 4096u);  // the text and the font deflated, the noise stored

  // Info-ZIP's unzip, checking every CRC, makes the folder of the same files.
  testing::TempDir temp;
  const fs::path dir = temp.path();
  const fs::path archive = dir / "tour.zip";
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  const auto run = testing::run_tool({"unzip", "-q", archive.string(), "-d", dir.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& [name, content] : files) {
    std::ifstream in(dir / "tour" / name, std::ios::binary);
    const std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, content) << name;
    EXPECT_EQ(fs::status(dir / "tour" / name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read)
        << name;
  }

  // Without a folder round them, the files stand at the top.
  const ZipFolder flat = read_zip(write_zip(files, ""), "flat.zip");
  EXPECT_EQ(flat.folder, "");
  EXPECT_EQ(flat.files, files);
}

TEST(ZipArchive, ReadsWhatZipWrites) {
  // zip from a folder (folder entries, deflated and stored files) and from a pipe (a data
  // descriptor after the data, the sizes only in the central directory).
  testing::TempDir temp;
  const fs::path dir = temp.path();
  for (const auto& [name, content] : sample_files()) {
    fs::create_directories((dir / "mine" / name).parent_path());
    std::ofstream(dir / "mine" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
  }
  const std::string archive = (dir / "mine.zip").string();
  const auto run = testing::run_tool({"sh", "-c",
                                      "cd '" + dir.string() + "' && zip -q -r mine.zip mine && " +
                                          "printf 'piped' | zip -q piped.zip -"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(archive, std::ios::binary);
  const std::vector<std::uint8_t> zip((std::istreambuf_iterator<char>(in)), {});
  const ZipFolder back = read_zip(zip, "mine.zip");
  EXPECT_EQ(back.folder, "mine");
  EXPECT_EQ(back.files, sample_files());

  std::ifstream piped_in(dir / "piped.zip", std::ios::binary);
  const std::vector<std::uint8_t> piped((std::istreambuf_iterator<char>(piped_in)), {});
  const ZipFolder one = read_zip(piped, "piped.zip");
  ASSERT_EQ(one.files.size(), 1u);
  EXPECT_EQ(one.files.begin()->second, bytes_of("piped"));
}

TEST(ZipArchive, RefusesDamagedAndHostileArchivesInOneLine) {
  const auto good = write_zip(sample_files(), "tour");
  // The font's data (deflated) and its entry in the central directory; the end record.
  const std::string font = "tour/fonts/display.psf";
  const auto find = [&](std::size_t from) {
    return static_cast<std::size_t>(std::search(good.begin() + static_cast<std::ptrdiff_t>(from),
                                                good.end(), font.begin(), font.end()) -
                                    good.begin());
  };
  const std::size_t data = find(0) + font.size();
  const std::size_t central = find(data) - 46;
  const std::size_t end = find32(good, 0x06054B50, central);
  ASSERT_NE(end, std::string::npos);
  const auto with = [&](auto change) {
    auto z = good;
    change(z);
    return z;
  };
  Files many;
  for (int i = 0; i < 1001; ++i) many[std::to_string(i) + ".txt"] = {};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> zip;
    const char* says;
  };
  const Case cases[] = {
      {"no archive", bytes_of("PNG and so on"), "show.zip: not a .zip archive"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 200),
       "show.zip: a damaged .zip archive: its end record is missing"},
      {"a data byte changed", with([&](auto& z) { z[data + 2] ^= 0x55; }),
       "show.zip: a damaged .zip archive: tour/fonts/display.psf's data do not make the 4096 "
       "bytes it should be"},
      {"a CRC changed", with([&](auto& z) { z[central + 16] ^= 1; }),
       "show.zip: a damaged .zip archive: tour/fonts/display.psf's check value (CRC-32) does not "
       "match its data"},
      {"a size that is too small", with([&](auto& z) { put32(z, central + 24, 100); }),
       "do not make the 100 bytes it should be"},
      {"a size too large to hold", with([&](auto& z) { put32(z, central + 24, 200u << 20); }),
       "show.zip: tour/fonts/display.psf is 200 MB, larger than a show folder's file may be "
       "(64 MB)"},
      {"encrypted", with([&](auto& z) { z[central + 8] |= 1; }),
       "show.zip: tour/fonts/display.psf is encrypted"},
      {"another method", with([&](auto& z) { z[central + 10] = 14; }),
       "compressed in a way other than deflate (method 14)"},
      {"a header misplaced", with([&](auto& z) { put32(z, central + 42, 7); }),
       "tour/fonts/display.psf's header is not where it should be"},
      {"the directory outside", with([&](auto& z) { put32(z, end + 16, 0x7FFFFFF0); }),
       "its central directory lies outside it"},
      {"split", with([&](auto& z) { z[end + 4] = 1; }), "split over several files"},
      {"ZIP64", with([&](auto& z) { put32(z, end + 16, 0xFFFFFFFF); }), "a ZIP64 archive"},
      {"too many files", write_zip(many, ""), "show.zip: holds more than 1000 files"},
  };
  for (const Case& c : cases) {
    const std::string said = message_of(c.zip);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace mode13::authoring
