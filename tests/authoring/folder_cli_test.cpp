// The author's road as a user walks it: mode13 new, check, run, build and unpack, the built
// intro, and every malformed file ending in one line and status 1 with nothing written.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "support/content_images.hpp"
#include "support/image_files.hpp"
#include "support/process.hpp"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using testing::image_text;
using testing::ProcessResult;
using testing::TempDir;

// The macro must expand to a string literal, because the compiler joins it with the literal after
// it.
const std::string kMode13 = MODE13_BIN_DIR "/mode13";

ProcessResult mode13(const std::vector<std::string>& args) {
  return testing::run_process(kMode13, args);
}

// Counts line ends, so a last line without a newline is not counted.
std::size_t lines_in(const std::string& s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// Each step uses what an earlier one wrote, so a failed "new" or "build" ends the test at once
// instead of causing a row of follow-on failures.
TEST(FolderCli, ANewShowPlaysAndBuildsIntoAStandaloneIntro) {
  TempDir dir;
  const std::string mine = dir / "mine", intro = dir / "mine-intro";
  ProcessResult r = mode13({"new", mine});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::list_dir(mine),
            (std::vector<std::string>{"picture.png", "script.txt", "show.toml", "tune.mml"}));

  r = mode13({"check", mine});
  EXPECT_EQ(r.status, 0) << r.err;
  // The verdict is looked for on standard error; standard output is kept for what the show itself
  // writes.
  EXPECT_NE(r.err.find("no problems found"), std::string::npos) << r.err;

  r = mode13({"run", mine, "--headless", "--key-at-second", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  // This is the carriage return that run_shutdown writes just before the process exits, so it also
  // shows that the run got through to its end.
  EXPECT_EQ(r.out, "\r");

  r = mode13({"build", mine, "-o", intro});
  ASSERT_EQ(r.status, 0) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(intro.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode. Mode 0755 lets everyone run the intro but only
  // its owner change it.
  EXPECT_EQ(st.st_mode & 0777, 0755u);

  // Standalone, the intro plays for a viewer: here in a window of SDL's dummy drivers, until a
  // signal ends it.
  {
    testing::ChildProcess child(intro, {}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    // Time enough to get past start-up: an intro that fails there has ended by now, and the next
    // check then prints its error output.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(child.running()) << child.err();
    child.signal(SIGTERM);
    // SIGTERM is 15, so the status is 143, the form in which a shell reports a death by that
    // signal.
    EXPECT_EQ(child.wait(5), 128 + SIGTERM) << child.err();
    EXPECT_EQ(child.err(), "");
  }

  // It carries the folder's image, and mode13 finds it there and plays it frame for frame alike.
  r = mode13({"build", mine, "-o", dir / "mine.show"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string program = testing::read_file(intro);
  // The .show file is the complete image, header included. Finding it as a single substring proves
  // that the intro holds it in one piece and unchanged.
  EXPECT_NE(program.find(testing::read_file(dir / "mine.show")), std::string::npos);
  // The folder and the built intro are played with the same key time and frame list; only the
  // output places differ, a for the folder and b for the intro.
  for (const auto& [source, out] : {std::pair(mine, dir / "a"), std::pair(intro, dir / "b")}) {
    r = mode13({"run", source, "--headless", "--key-at-second", "3", "--dump-frames",
                "1-10,100,200,300", "--dump-dir", out, "--trace", out + ".jsonl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\r");
  }
  for (const std::string& name : testing::list_dir(dir / "a"))
    EXPECT_EQ(testing::read_file(dir / "a/" + name), testing::read_file(dir / "b/" + name)) << name;
  // Frames 1-10 give ten files and 100, 200 and 300 three more, 13 in all. Without this count the
  // loop above would also pass on an empty folder.
  EXPECT_EQ(testing::list_dir(dir / "a").size(), 13u);
  EXPECT_EQ(testing::read_file(dir / "a.jsonl"), testing::read_file(dir / "b.jsonl"));
}

// The comparison is between images, byte for byte. A folder may be written differently from the
// one it came from as long as it builds to the same image.
TEST(FolderCli, UnpackedShowsBuildToTheSameImage) {
  TempDir dir;
  // The built-in show, through a folder and back.
  ASSERT_EQ(mode13({"unpack", "builtin", "-o", dir / "b"}).status, 0);
  EXPECT_EQ(testing::list_dir(dir / "b"),
            (std::vector<std::string>{"picture.png", "script.txt", "show.toml", "tune.song"}));
  EXPECT_EQ(testing::read_file(dir / "b/script.txt"), "[END]\n");
  ASSERT_EQ(mode13({"build", dir / "b", "-o", dir / "b.show"}).status, 0);
  // Compares with the image compiled into this test, so the whole way through unpack and build
  // must neither lose nor reorder a byte.
  EXPECT_EQ(testing::read_file(dir / "b.show"), image_text(builtin_image()));
  // No patch was needed: settings and files hold all of it.
  EXPECT_EQ(testing::read_file(dir / "b/show.toml").find("[[patch]]"), std::string::npos);

  // A starter show, and the same show from inside a built intro.
  ASSERT_EQ(mode13({"new", dir / "s"}).status, 0);
  ASSERT_EQ(mode13({"build", dir / "s", "-o", dir / "s.show"}).status, 0);
  ASSERT_EQ(mode13({"build", dir / "s", "-o", dir / "s-intro"}).status, 0);
  // Both sources are measured against s.show, so the image taken out of the intro must equal the
  // one built straight to a file.
  for (const std::string& source : {dir / "s.show", dir / "s-intro"}) {
    const std::string out = source + "-unpacked";
    ProcessResult r = mode13({"unpack", source, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    // A patch entry would mean that some byte fitted no setting or file; a starter show has none
    // of those.
    EXPECT_EQ(testing::read_file(out + "/show.toml").find("[[patch]]"), std::string::npos);
    r = mode13({"build", out, "-o", out + ".show"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::read_file(out + ".show"), testing::read_file(dir / "s.show"));
  }
  // The starter's picture and script come back as they were written.
  EXPECT_EQ(testing::read_file(dir / "s.show-unpacked/picture.png"),
            testing::read_file(dir / "s/picture.png"));
}

TEST(FolderCli, ANewShowFromOnesOwnPhotoChecksBuildsAndComesBackFromUnpack) {
  TempDir dir;
  // A 4:3 photo-like JPEG of 640x480: gradients in every hue.
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / 639),
                             static_cast<std::uint8_t>(y * 255 / 479),
                             static_cast<std::uint8_t>((x + y) % 256)});
  testing::write_file(dir / "holiday.jpg", testing::jpeg_file(640, 480, 3, rgb));
  const std::string mine = dir / "mine";
  ProcessResult r = mode13({"new", mine, "--picture", dir / "holiday.jpg"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("640\u00D7480 JPEG, scaled to 320\u00D7200, 217 colours (39 reserved), "
                       "diffusion dither"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(testing::list_dir(mine),
            (std::vector<std::string>{"picture.jpg", "script.txt", "show.toml", "tune.mml"}));
  EXPECT_EQ(testing::read_file(mine + "/picture.jpg"), testing::read_file(dir / "holiday.jpg"));

  // 'check' says in one note what it made of the photo, and finds no problem.
  r = mode13({"check", mine});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(mine + "/picture.jpg: info: 640\u00D7480 JPEG, scaled to 320\u00D7200"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("no problems found"), std::string::npos) << r.err;

  // Built, unpacked (the picture as an indexed picture.png) and built again: the same bytes.
  ASSERT_EQ(mode13({"build", mine, "-o", dir / "mine.show"}).status, 0);
  r = mode13({"unpack", dir / "mine.show", "-o", dir / "again"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::read_file(dir / "again/show.toml").find("[[patch]]"), std::string::npos);
  ASSERT_EQ(mode13({"build", dir / "again", "-o", dir / "again.show"}).status, 0);
  EXPECT_EQ(testing::read_file(dir / "again.show"), testing::read_file(dir / "mine.show"));

  // A file that is no picture is refused in one line naming it, and nothing is written.
  testing::write_file(dir / "notes.txt", "a picture of the sea\n");
  r = mode13({"new", dir / "other", "--picture", dir / "notes.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, dir / "notes.txt" +
                       ": error: is a text file, not a picture (the picture is a PNG, JPEG, GIF "
                       "or PCX image)\n");
  EXPECT_FALSE(fs::exists(dir / "other"));
}

TEST(FolderCli, EveryImageUnpacksLosslessly) {
  // Random payloads hold every kind of value no setting names: palette levels above 63, script
  // bytes after the marker or no marker at all, zero bytes, fonts in odd heights, a closing
  // message that does not match its check, values outside every range.
  TempDir dir;
  std::mt19937 random(1234);
  for (int round = 0; round < 3; ++round) {
    ContentImage image = builtin_image();
    for (std::size_t i = kImageHeaderSize; i < image.size(); ++i)
      image[i] = static_cast<std::uint8_t>(random());
    if (round == 1) {  // mostly shipped, with a few odd bytes
      image = builtin_image();
      image[kImageHeaderSize + 3] = 200;                                    // a palette level
      image[kImageHeaderSize + offsetof(ShowContent, script) + 100] = 'x';  // after [END]
      // A plain byte 0 in the message: the key itself, scrambled.
      image[kImageHeaderSize + offsetof(ShowContent, closing_message)] = 0xA7;
    }
    image = testing::resealed(image);
    std::string name = dir / "r";
    name += std::to_string(round);
    testing::write_file(name + ".show", image_text(image));
    ProcessResult r = mode13({"unpack", name + ".show", "-o", name});
    ASSERT_EQ(r.status, 0) << r.err;
    r = mode13({"build", name, "-o", name + "-again.show"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::read_file(name + "-again.show"), image_text(image)) << round;
  }
  const std::string toml = testing::read_file(dir / "r1/show.toml");
  EXPECT_NE(toml.find("closing_message = \"\\u0000hanks"), std::string::npos) << toml;
  EXPECT_NE(toml.find("offset = 3 "), std::string::npos) << toml;  // the palette level
}

TEST(FolderCli, EveryCodePage437CharacterTravelsThroughTheScript) {
  TempDir dir;
  std::string text;
  // Byte 0 is left out. Character b lands in column b of the first line, which the column and
  // index checks below rely on.
  for (int b = 1; b < 256; ++b) append_utf8(text, cp437_to_unicode[b]);
  text += "\n[END]\n";
  fs::create_directories(dir / "f");
  // The "[" before the backslash names no command group: the show drops it, and the check says
  // so, as a warning once the content is allowed to stand as it is.
  testing::write_file(dir / "f/show.toml", "script = \"s.txt\"\n");
  testing::write_file(dir / "f/s.txt", text);
  const ProcessResult check = mode13({"check", dir / "f"});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.err.find("s.txt:1:91: error: \"\\\" names no command group"), std::string::npos)
      << check.err;
  testing::write_file(dir / "f/show.toml", "allow_out_of_range = true\nscript = \"s.txt\"\n");
  ASSERT_EQ(mode13({"build", dir / "f", "-o", dir / "f.show"}).status, 0);
  const std::string image = testing::read_file(dir / "f.show");
  // 260 bytes are the 255 characters and the five of "[END]".
  const std::string script = image.substr(kImageHeaderSize + offsetof(ShowContent, script), 260);
  // Plain char may be signed, and bytes from 128 up would then compare as negative numbers; the
  // cast prevents that.
  for (int b = 1; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(script[b - 1]), b);
  // The marker follows directly at index 255, so the line break before it in the text file leaves
  // no byte in the script.
  EXPECT_EQ(script.substr(255, 5), "[END]");
  ASSERT_EQ(mode13({"unpack", dir / "f.show", "-o", dir / "u"}).status, 0);
  ASSERT_EQ(mode13({"build", dir / "u", "-o", dir / "u.show"}).status, 0);
  // The second build has no hand-written text behind it: unpack must write each character, the
  // stray "[" included, in a form that build reads back as the same byte.
  EXPECT_EQ(testing::read_file(dir / "u.show"), image);
}

// A folder with one malformed file: build and run end with one line naming the file and place
// and status 1, and write nothing; check shows the line with a caret.
TEST(FolderCli, MalformedFilesEndInOneLineAndWriteNothing) {
  const std::vector<testing::Rgb8> grey = {{0, 0, 0}, {255, 255, 255}};
  const std::string png = testing::png_file(320, 200, PNG_COLOR_TYPE_PALETTE, 8,
                                            std::vector<std::uint8_t>(64000, 1), grey);
  const std::string ihdr("\0\0\x01\x40\0\0\0\xC8\x08\x03\0\0\0", 13);
  const std::string pcx = testing::pcx_file(std::vector<std::uint8_t>(64000, 7), grey);
  const std::string psf2_header("\x72\xB5\x4A\x86\0\0\0\0\x20\0\0\0\0\0\0\0", 16);
  const auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), 0, 0};
  };
  struct Case {
    const char* name;
    std::string toml;
    std::string file, bytes;
    const char* where;
    const char* message;
  };
  const Case cases[] = {
      {"truncated PNG", "picture = \"p.png\"\n", "p.png", png.substr(0, png.size() / 2),
       "p.png: error:", "truncated"},
      // A header of 30000x30000 pixels in a file of a few dozen bytes: refused before decoding.
      {"decompression bomb", "picture = \"p.png\"\n", "p.png",
       testing::png_signature() +
           testing::png_chunk("IHDR", std::string("\0\0\x75\x30\0\0\x75\x30\x08\0\0\0\0", 13)) +
           testing::png_chunk("IDAT", std::string("\x78\x9C\x03\0\0\0\0\x01", 8)) +
           testing::png_chunk("IEND", ""),
       "p.png: error:", "is 30000x30000 pixels (900 megapixels)"},
      {"palette over 256", "picture = \"p.png\"\n", "p.png",
       testing::png_signature() + testing::png_chunk("IHDR", ihdr) +
           testing::png_chunk("PLTE", std::string(300 * 3, 'x')) + testing::png_chunk("IEND", ""),
       "p.png: error:", "the palette has 300 entries"},
      {"truncated PCX", "picture = \"p.pcx\"\n", "p.pcx",
       pcx.substr(0, 2000) + pcx.substr(pcx.size() - 769),
       "p.pcx: error:", "the pixel data ends in row"},
      {"bad PSF header", "[fonts]\n3 = \"f.psf\"\n", "f.psf",
       psf2_header + le32(256) + le32(16) + le32(16) + le32(12) + std::string(4096, 'x'),
       "f.psf: error:", "12 pixels wide"},
      {"too few glyphs", "[fonts]\n3 = \"f.psf\"\n", "f.psf",
       psf2_header + le32(200) + le32(16) + le32(16) + le32(8) + std::string(3200, 'x'),
       "f.psf: error:", "has only 200 glyphs"},
      {"invalid UTF-8", "script = \"s.txt\"\n", "s.txt", "Hello\nw\xC3rld\n",
       "s.txt:2:2: error:", "invalid UTF-8"},
      {"TOML syntax", "[band\ny = 3\n", "", "",
       "show.toml:1:6:", "the table header has no closing \"]\""},
      {"MML syntax", "[tune]\nfile = \"t.mml\"\n", "t.mml", "T120 L4\nC D E F G H\n",
       "t.mml:2:11: error:", "'H' is not an MML command"},
      {"damaged MIDI", "[tune]\nfile = \"t.mid\"\n", "t.mid",
       std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x09\0\x90\x3C", 25),
       "t.mid: error:", "at byte 14: the chunk \"MTrk\" claims 9 bytes"},
      {"missing file", "[tune]\nfile = \"gone.mml\"\n", "", "",
       "show.toml:2:8: error:", "gone.mml: no such file"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string show = dir / "show";
    fs::create_directories(show);
    testing::write_file(show + "/show.toml", c.toml);
    if (!c.file.empty()) testing::write_file(show + "/" + c.file, c.bytes);
    const auto before = testing::list_dir(show);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"build", show, "-o", dir / "out"},
          std::vector<std::string>{"build", show, "-o", dir / "out.show"},
          std::vector<std::string>{"run", show, "--headless"}}) {
      const ProcessResult r = mode13(args);
      EXPECT_EQ(r.status, 1) << c.name << " " << args[0] << "\n" << r.err;
      EXPECT_EQ(lines_in(r.err), 1u) << c.name << "\n" << r.err;
      EXPECT_NE(r.err.find(show + "/" + c.where), std::string::npos) << c.name << "\n" << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
      EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(testing::list_dir(dir.path()), std::vector<std::string>{"show"}) << c.name;
    EXPECT_EQ(testing::list_dir(show), before) << c.name;

    const ProcessResult check = mode13({"check", show});
    EXPECT_EQ(check.status, 1) << c.name;
    EXPECT_NE(check.err.find(c.message), std::string::npos) << c.name << "\n" << check.err;
    EXPECT_NE(check.err.find("1 error, 0 warnings"), std::string::npos) << check.err;
  }
}

TEST(FolderCli, CheckShowsEachPlaceWithACaret) {
  TempDir dir;
  fs::create_directories(dir / "f");
  testing::write_file(dir / "f/show.toml",
                      "script = \"s.txt\"\n[band]\ny = 190\n[scroller]\nglyph_top = 2\n");
  testing::write_file(dir / "f/s.txt", "Hi\tthere\n");
  const ProcessResult r = mode13({"check", dir / "f"});
  EXPECT_EQ(r.status, 1);
  const std::string f = dir / "f/";
  // The screen has 200 rows and the band 34, so 166 is the last first row that fits; 190 would
  // need rows up to 223. Column 5 is the value, behind "y = ".
  EXPECT_NE(r.err.find(f + "show.toml:3:5: error: band.y 190: the band's 34 rows reach below the "
                           "screen (the band's first row is 0-166)\n  y = 190\n      ^\n"),
            std::string::npos)
      << r.err;
  // Column 13 is the value again, behind the twelve characters of "glyph_top = ".
  EXPECT_NE(r.err.find(f + "show.toml:5:13: warning: scroller.glyph_top"), std::string::npos);
  // The tab is column 3, and a tab counts as one column. The line is printed with the tab kept, so
  // the caret stands under its start.
  EXPECT_NE(r.err.find(f + "s.txt:1:3: error: U+0009 has no code page 437 form (write spaces "
                           "instead of tabs)\n  Hi\tthere\n    ^\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(": 2 errors, 1 warning\n"), std::string::npos) << r.err;

  // Warnings alone leave the status 0.
  testing::write_file(dir / "f/show.toml", "[scroller]\nglyph_top = 2\n");
  // The new show.toml no longer names s.txt, so the tab's error is gone along with the band's, and
  // the glyph_top warning is what remains.
  EXPECT_EQ(mode13({"check", dir / "f"}).status, 0);
}

// A setting added at the end of the starter's show.toml lands in its last section, [band]: the
// message says where the setting belongs.
TEST(FolderCli, ASettingInTheWrongSectionSaysWhereItBelongs) {
  TempDir dir;
  const std::string show = dir / "s";
  ASSERT_EQ(mode13({"new", show}).status, 0);
  const std::string starter = testing::read_file(show + "/show.toml");
  const auto lines = static_cast<int>(lines_in(starter));
  testing::write_file(show + "/show.toml", starter + "closing_mesage = \"Bye\"\n");
  const ProcessResult r = mode13({"check", show});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(show + "/show.toml:" + std::to_string(lines + 1) +
                       ":1: error: unknown setting band.closing_mesage (did you mean "
                       "closing_message? It is a top-level setting, which must stand before the "
                       "first [section])\n"),
            std::string::npos)
      << r.err;
}

TEST(FolderCli, OutputsAreWrittenOnlyWhereTheyAreAsked) {
  TempDir dir;
  fs::create_directories(dir / "full");
  testing::write_file(dir / "full/keep", "mine");
  testing::write_file(dir / "file", "x");
  fs::create_directories(dir / "empty");
  // Outputs never replace what is not a regular file, however it is reached.
  ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "null.gif");
  // An output place or a SOURCE that cannot be used gives status 2, found before anything is
  // written; a folder whose files have errors gives 1.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"new", dir / "full"}, 2, "exists and is not empty"},
      {{"new", dir / "file"}, 2, "exists and is not a folder"},
      {{"new", dir / "no/such/place"}, 2, "does not exist"},
      {{"unpack", "builtin", "-o", dir / "full"}, 2, "exists and is not empty"},
      {{"build", "builtin", "-o", dir / "full"}, 2, "is a folder"},
      {{"build", "builtin", "-o", "/dev/null"}, 2, "/dev/null: is a device, not a regular file"},
      {{"build", "builtin", "-o", dir / "fifo.wav"}, 2, "fifo.wav: is a FIFO, not a regular file"},
      {{"record", "builtin", "-o", dir / "fifo.wav", "--seconds", "1"},
       2,
       "fifo.wav: is a FIFO, not a regular file"},
      {{"record", "builtin", "-o", dir / "null.gif", "--seconds", "1"},
       2,
       "null.gif: is a symbolic link; an output is never written through one"},
      {{"build", dir / "nothing-here", "-o", dir / "x"}, 2, "nothing-here: no such file"},
      {{"unpack", "/dev/zero", "-o", dir / "x"}, 2, "/dev/zero: is not a regular file"},
      {{"check", dir / "empty"}, 1, "no show.toml"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = mode13(c.args);
    EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.args[0] != "check") {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  EXPECT_EQ(testing::list_dir(dir.path()),
            (std::vector<std::string>{"empty", "fifo.wav", "file", "full", "null.gif"}));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo.wav"));
  EXPECT_TRUE(fs::is_symlink(dir / "null.gif"));
  EXPECT_EQ(testing::list_dir(dir / "full"), std::vector<std::string>{"keep"});
  EXPECT_TRUE(testing::list_dir(dir / "empty").empty());

  // An empty folder may be filled; a symbolic link is never followed.
  EXPECT_EQ(mode13({"new", dir / "empty"}).status, 0);
  EXPECT_EQ(testing::list_dir(dir / "empty").size(), 4u);
  fs::create_directory_symlink(dir / "full", dir / "link");
  EXPECT_EQ(mode13({"unpack", "builtin", "-o", dir / "link"}).status, 2);
  EXPECT_EQ(testing::list_dir(dir / "full"), std::vector<std::string>{"keep"});

  // Bad arguments give status 2.
  EXPECT_EQ(mode13({"build", dir / "empty"}).status, 2);
  EXPECT_EQ(mode13({"unpack", "builtin"}).status, 2);
  EXPECT_EQ(mode13({"new"}).status, 2);
  EXPECT_EQ(mode13({"check", "a", "b"}).status, 2);
}

TEST(FolderCli, BuildNeedsThePlayerBesideIt) {
  TempDir dir;
  fs::copy_file(kMode13, dir / "mode13");
  fs::permissions(dir / "mode13", fs::perms::owner_all);
  const ProcessResult r =
      testing::run_process(dir / "mode13", {"build", "builtin", "-o", dir / "intro-out"});
  EXPECT_EQ(r.status, 2);  // it cannot run as given, and nothing is written
  EXPECT_NE(r.err.find("cannot find the player"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(dir / "intro"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "intro-out"));
  // A .show needs no player.
  EXPECT_EQ(testing::run_process(dir / "mode13", {"build", "builtin", "-o", dir / "b.show"}).status,
            0);
}

}  // namespace
}  // namespace mode13
