// The DOS player in a real DOS machine, Debian's DOSBox: the programs `mode13 build` writes play
// the show there and end cleanly on a key, and what DOSBox's VGA holds after chosen show frames,
// read back from its frame buffer and DAC, is byte for byte what the software PC shows.
//
// The DOS test variant (bin/intro-dos-test.exe, the same program built to report) dumps the
// adapter after the listed show frames, presses its own key after the last and logs the speaker;
// see tools/dos-player/probe_pc.hpp. How a show frame maps to the software PC's refreshes is told
// in dos/reference_run.hpp.
//
// The BIOS's font glyphs are the one thing the two machines do not share: DOSBox carries the
// glyphs of its own BIOS, the software PC the project's (machine/pc/BIOS_FONTS_NOTICE.md), and
// both are right, since a font's glyphs are the BIOS's own business. So the software PC plays the
// show a second time with the fonts DOSBox's BIOS handed the DOS player (FONTS.BIN, read at the
// test, never kept), and it is that play whose frames must equal DOSBox's. The first play, with
// the project's fonts, must equal `mode13 run --headless --dump-frames` at the same refreshes, so
// the chain reaches from DOSBox to mode13 run.

#if MODE13_DOSBOX_TESTS

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "content/content_image.hpp"
#include "content/message.hpp"
#include "host/pictures/frame_files.hpp"
#include "machine/dos/dosbox.hpp"
#include "machine/dos/reference_run.hpp"
#include "support/content_images.hpp"
#include "support/process.hpp"
#include "support/run_outputs.hpp"
#include "support/tmux.hpp"  // wait_for
#include "support/xvfb.hpp"
#include "tools/common/player_copy.hpp"
#include "tools/common/show_source.hpp"
#include "tools/dos-player/probe_files.hpp"

namespace mode13 {
namespace {

using testing::DosBox;
using testing::ProcessResult;
using testing::TempDir;

const std::string kMode13 = MODE13_BIN_DIR "/mode13";
const std::string kTestPlayer = MODE13_BIN_DIR "/intro-dos-test.exe";
const std::string kFixtures = MODE13_DOS_FIXTURES;

// Wall-clock limit of one DOSBox run; the runs below take a few seconds to half a minute.
constexpr double kDosBoxLimitSeconds = 240;

ProcessResult mode13(const std::vector<std::string>& args) {
  return testing::run_process(kMode13, args);
}

std::vector<std::uint8_t> bytes_of(const std::string& s) {
  return {s.begin(), s.end()};
}

// A show frame to compare, and what it shows.
struct ComparedFrame {
  std::uint32_t show_frame;
  const char* shows;
};

struct ShowCase {
  const char* name;
  std::string source;  // empty: the starter show of `mode13 new`, made in the test
  std::vector<ComparedFrame> frames;
  void (*change)(ShowContent&) = nullptr;  // made to the show's content before it plays
};

void PrintTo(const ShowCase& c, std::ostream* os) {
  *os << c.name;
}

// The row that the closing message leaves on the text screen: its 64 characters and 16 blanks,
// each light grey on black.
std::string closing_row(const ShowContent& content) {
  const ClosingMessage plain = scrambled(content.closing_message, message_key);
  std::string row;
  for (std::size_t i = 0; i < 80; ++i) {
    row += i < plain.size() ? static_cast<char>(plain[i]) : ' ';
    row += '\x07';
  }
  return row;
}

// One change of the speaker that the tick handler made, at a tick counted from the tune's first
// note.
struct TuneEvent {
  std::uint32_t tick;
  int kind;  // a dos::SpeakerEvent::Kind: set_divisor, on or off
  std::uint32_t divisor;
  friend bool operator==(const TuneEvent&, const TuneEvent&) = default;
};

std::ostream& operator<<(std::ostream& os, const TuneEvent& e) {
  return os << "{tick " << e.tick << ", kind " << e.kind << ", divisor " << e.divisor << "}";
}

// The handler's speaker changes from the tick of the first divisor on, up to (not including) the
// tick of the first change that the main flow made after it.
std::vector<TuneEvent> from_first_note(std::vector<TuneEvent> events,
                                       const std::vector<std::uint32_t>& main_flow_ticks) {
  const auto first =
      std::find_if(events.begin(), events.end(), [](const TuneEvent& e) { return e.kind == 1; });
  if (first == events.end()) return {};
  const std::uint32_t base = first->tick;
  std::uint32_t end = ~0u;
  for (const std::uint32_t t : main_flow_ticks)
    if (t >= base) end = std::min(end, t);
  std::vector<TuneEvent> out;
  for (const TuneEvent& e : events)
    if (e.tick >= base && e.tick < end) out.push_back({e.tick - base, e.kind, e.divisor});
  return out;
}

// SPEAKER.LOG, with ticks counted from the handler's installation.
std::vector<TuneEvent> dos_tune(const std::string& log) {
  constexpr std::uint32_t kTicksPerDay = 0x1800B0;  // the count restarts at midnight
  std::vector<TuneEvent> handler;
  std::vector<std::uint32_t> main_flow;
  std::uint32_t installed = 0;
  for (std::size_t at = 0; at + sizeof(dos::SpeakerEvent) <= log.size();
       at += sizeof(dos::SpeakerEvent)) {
    dos::SpeakerEvent e;
    std::memcpy(&e, log.data() + at, sizeof e);
    if (e.kind == dos::SpeakerEvent::handler_installed && at == 0) installed = e.ticks;
    const std::uint32_t tick = (e.ticks + kTicksPerDay - installed) % kTicksPerDay;
    if (e.kind > dos::SpeakerEvent::off || e.from_handler == 0) {
      main_flow.push_back(tick);  // the handler's removal ends the tune too
    } else {
      handler.push_back({tick, e.kind, e.kind == dos::SpeakerEvent::set_divisor ? e.divisor : 0u});
    }
  }
  return from_first_note(handler, main_flow);
}

// The same from the software PC's trace: a change at the instant of a tick is the handler's.
std::vector<TuneEvent> software_tune(const std::vector<testing::TraceLine>& trace) {
  std::vector<TuneEvent> handler;
  std::vector<std::uint32_t> main_flow;
  std::uint32_t tick = 0;
  pc::Nanos tick_time = ~pc::Nanos{0};
  for (const auto& line : trace) {
    if (line.ev == "tick") {
      ++tick;
      tick_time = line.t;
      continue;
    }
    const int kind = line.ev == "speaker_divisor" ? 1
                     : line.ev == "speaker_on"    ? 2
                     : line.ev == "speaker_off"   ? 3
                                                  : 0;
    if (line.ev == "handler_installed") tick = 0;
    if (line.ev == "handler_restored") main_flow.push_back(tick);
    if (kind == 0) continue;
    if (line.t == tick_time) {
      handler.push_back(
          {tick, kind, kind == 1 ? static_cast<std::uint32_t>(line.field("divisor")) : 0u});
    } else {
      main_flow.push_back(tick);
    }
  }
  return from_first_note(handler, main_flow);
}

// DOSBox's dump and the software PC's, byte for byte.
void expect_same_dump(const std::vector<std::uint8_t>& dos, const std::vector<std::uint8_t>& soft,
                      const std::string& what) {
  ASSERT_EQ(dos.size(), soft.size()) << what;
  std::size_t differing = 0, first = dos.size();
  for (std::size_t b = 0; b < dos.size(); ++b)
    if (dos[b] != soft[b]) {
      ++differing;
      first = std::min(first, b);
    }
  EXPECT_EQ(differing, 0u) << what << ": " << differing << " bytes differ, the first at " << first;
}

// Both tunes over the ticks that both logs cover, the first difference named.
void expect_same_tune(const std::vector<TuneEvent>& dos, const std::vector<TuneEvent>& soft) {
  ASSERT_GT(dos.size(), 50u);
  ASSERT_GT(soft.size(), 50u);
  const std::uint32_t last_tick = std::min(dos.back().tick, soft.back().tick);
  EXPECT_GT(last_tick, 50u);
  auto upto = [&](const std::vector<TuneEvent>& events) {
    std::vector<TuneEvent> out;
    for (const TuneEvent& e : events)
      if (e.tick < last_tick) out.push_back(e);
    return out;
  };
  const auto d = upto(dos), s = upto(soft);
  const auto [at_d, at_s] = std::mismatch(d.begin(), d.end(), s.begin(), s.end());
  const auto shown = [](auto at, const std::vector<TuneEvent>& v) {
    return at == v.end() ? std::string("its end") : ::testing::PrintToString(*at);
  };
  EXPECT_TRUE(at_d == d.end() && at_s == s.end())
      << "the tunes part at event " << (at_d - d.begin()) << " of " << d.size() << ": DOSBox has "
      << shown(at_d, d) << ", the software PC " << shown(at_s, s);
}

class DosBoxShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(DosBoxShow, FramesAndTuneEqualTheSoftwarePcsAndTheShowEndsCleanly) {
  const ShowCase& c = GetParam();
  TempDir dir;
  std::string source = c.source;
  if (source.empty()) {
    source = dir / "starter";
    const ProcessResult made = mode13({"new", source});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  const ProcessResult built = mode13({"build", source, "-o", dir / "show.show"});
  ASSERT_EQ(built.status, 0) << built.err;
  ShowContent content;
  tools::load_show_source(dir / "show.show", content);
  if (c.change) {
    c.change(content);
    const ContentImage changed = write_image(content);
    testing::write_file(dir / "show.show", std::string(changed.begin(), changed.end()));
  }
  const ContentImage image = write_image(content);

  // DOSBox plays the test variant with the show inside.
  DosBox dosbox;
  const std::vector<std::uint8_t> program = tools::player_with_image(kTestPlayer, image);
  testing::write_file(dosbox.c("SHOW.EXE"), std::string(program.begin(), program.end()));
  std::filesystem::copy_file(kFixtures + "/TXTDUMP.COM", dosbox.c("TXTDUMP.COM"));
  std::string command = "SHOW.EXE";
  std::vector<std::uint32_t> show_frames;
  for (const ComparedFrame& f : c.frames) {
    command += testing::join({" ", std::to_string(f.show_frame)});
    show_frames.push_back(f.show_frame);
  }
  std::vector<std::string> batch = testing::run_noting_status(command, "STATUS.TXT");
  batch.push_back("TXTDUMP.COM");
  const testing::DosBoxResult run = dosbox.run(batch, kDosBoxLimitSeconds);
  ASSERT_TRUE(run.finished) << "DOSBox did not finish:\n" << run.log;

  // The show ended with status 0 and its closing message on the text screen's top row.
  EXPECT_EQ(testing::read_file(dosbox.c("STATUS.TXT")).substr(0, 1), "0") << run.log;
  EXPECT_EQ(testing::read_file(dosbox.c("ROW0.BIN")), closing_row(content));

  // The software PC with the project's fonts: its frames are mode13 run's.
  const auto own = testing::play_to_show_frames(content, show_frames);
  std::string refreshes;
  for (const auto& d : own)
    refreshes += testing::join({refreshes.empty() ? "" : ",", std::to_string(d.refresh)});
  const ProcessResult ran = testing::mode13_run(
      {dir / "show.show", "--headless", "--stop-after-seconds", "75", "--dump-frames", refreshes,
       "--dump-dir", dir / "dumps", "--trace", dir / "trace.jsonl"});
  ASSERT_EQ(ran.status, 3) << ran.err;  // stopped at its time limit
  for (const auto& d : own)
    EXPECT_TRUE(bytes_of(testing::read_file(
                    host::frame_file_name(dir / "dumps", d.refresh, "bin"))) == d.dump)
        << "show frame " << d.show_frame << " (refresh " << d.refresh << ")";

  // The software PC with DOSBox's fonts: its frames are DOSBox's.
  testing::BiosFonts fonts{bytes_of(testing::read_file(dosbox.c("FONTS.BIN")))};
  ASSERT_EQ(fonts.bytes.size(), testing::BiosFonts::kSize);
  const auto with_fonts = testing::play_to_show_frames(content, show_frames, &fonts);
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    const ComparedFrame& f = c.frames[i];
    char name[16];
    std::snprintf(name, sizeof name, "F%07u.BIN", f.show_frame);
    expect_same_dump(
        bytes_of(testing::read_file(dosbox.c(name))), with_fonts[i].dump,
        testing::join({"show frame ", std::to_string(f.show_frame), " (", f.shows, ")"}));
  }

  // The tune: the same changes at the same ticks, counted from its first note.
  expect_same_tune(dos_tune(testing::read_file(dosbox.c("SPEAKER.LOG"))),
                   software_tune(testing::read_trace(dir / "trace.jsonl")));
}

// The program as `mode13 build` writes it, for a viewer: a key (here from a small resident program
// that puts one in the keyboard buffer after 10 s) ends it with status 0, its closing message on
// the text screen, and no file written.
TEST(DosBox, TheBuiltTourPlaysAndEndsCleanlyOnAKey) {
  DosBox dosbox;
  const ProcessResult built =
      mode13({"build", MODE13_SOURCE_DIR "/examples/tour", "-o", dosbox.c("TOUR.EXE")});
  ASSERT_EQ(built.status, 0) << built.err;
  for (const char* fixture : {"KEYAFTER.COM", "TXTDUMP.COM"})
    std::filesystem::copy_file(kFixtures + "/" + fixture, dosbox.c(fixture));
  std::vector<std::string> batch = {"KEYAFTER.COM 182"};
  for (const std::string& line : testing::run_noting_status("TOUR.EXE", "STATUS.TXT"))
    batch.push_back(line);
  batch.push_back("TXTDUMP.COM");
  const testing::DosBoxResult run = dosbox.run(batch, kDosBoxLimitSeconds);
  ASSERT_TRUE(run.finished) << "DOSBox did not finish:\n" << run.log;

  EXPECT_EQ(testing::read_file(dosbox.c("STATUS.TXT")).substr(0, 1), "0") << run.log;
  ShowContent content;
  tools::load_show_source(dosbox.c("TOUR.EXE"), content);
  EXPECT_EQ(testing::read_file(dosbox.c("ROW0.BIN")), closing_row(content));
  EXPECT_EQ(testing::list_dir(dosbox.c("")),
            (std::vector<std::string>{"KEYAFTER.COM", "ROW0.BIN", "RUN.BAT", "STATUS.TXT",
                                      "TOUR.EXE", "TXTDUMP.COM"}));
}

// Keys typed into DOSBox's window as a user types them (xdotool on an X server of the test's own):
// Ctrl+Break (Ctrl+Pause on the keyboard) leaves the show playing, and Ctrl+C ends it as any
// other key does, cleanly, with the closing message.
TEST(DosBox, CtrlCEndsTheShowAsAnyKeyAndCtrlBreakLeavesItPlaying) {
  testing::Xvfb x;
  ASSERT_TRUE(x.ready()) << "Xvfb did not start";
  DosBox dosbox;
  const ProcessResult built =
      mode13({"build", MODE13_SOURCE_DIR "/examples/tour", "-o", dosbox.c("TOUR.EXE")});
  ASSERT_EQ(built.status, 0) << built.err;
  std::filesystem::copy_file(kFixtures + "/TXTDUMP.COM", dosbox.c("TXTDUMP.COM"));
  std::vector<std::string> batch = testing::run_noting_status("TOUR.EXE", "STATUS.TXT");
  batch.push_back("TXTDUMP.COM");
  bool played_on = false;
  const auto keys = [&](testing::ChildProcess& running) {
    std::string window;
    testing::wait_for(
        [&] {
          const ProcessResult found = testing::run_tool(
              {"xdotool", "search", "--onlyvisible", "--class", "dosbox"}, x.env());
          window = found.out.substr(0, found.out.find('\n'));
          return !window.empty();
        },
        std::chrono::seconds(60));
    if (window.empty()) return;
    // DOSBox's title names the program that runs ("Program:     TOUR"): keys typed before it
    // would reach the batch file, whose Ctrl+Break asks whether to end it.
    const auto tour_runs = [&] {
      const ProcessResult title = testing::run_tool({"xdotool", "getwindowname", window}, x.env());
      return title.out.find("TOUR") != std::string::npos;
    };
    if (!testing::wait_for(tour_runs, std::chrono::seconds(60))) return;
    const auto type = [&](const char* key) {
      testing::run_tool({"xdotool", "windowfocus", window}, x.env());
      testing::run_tool({"xdotool", "key", key}, x.env());
    };
    const auto ended = [&] {
      return !running.running() || !testing::read_file(dosbox.c("STATUS.TXT")).empty();
    };
    // The tour plays its main loop a few seconds in (the emulated PC runs faster than real time).
    std::this_thread::sleep_for(std::chrono::seconds(2));
    type("ctrl+Pause");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    played_on = tour_runs() && !ended();
    // A key that a busy machine's X server or DOSBox lost is typed again while the show plays.
    for (int tries = 0; tries < 5 && !ended() && tour_runs(); ++tries) {
      type("ctrl+c");
      testing::wait_for(ended, std::chrono::seconds(10));
    }
  };
  const testing::DosBoxResult run = dosbox.run_in_window(batch, kDosBoxLimitSeconds, x.env(), keys);
  ASSERT_TRUE(run.finished) << "DOSBox did not finish:\n" << run.log;
  EXPECT_TRUE(played_on) << "Ctrl+Break ended the show";
  EXPECT_EQ(testing::read_file(dosbox.c("STATUS.TXT")).substr(0, 1), "0") << run.log;
  ShowContent content;
  tools::load_show_source(dosbox.c("TOUR.EXE"), content);
  EXPECT_EQ(testing::read_file(dosbox.c("ROW0.BIN")), closing_row(content));
}

// Without a VGA the program does not start: one line on standard output, status 1.
TEST(DosBox, AProgramRefusesToStartWithoutAVga) {
  DosBox dosbox({.adapter = "ega"});
  const ProcessResult built = mode13({"build", "builtin", "-o", dosbox.c("SHOW.EXE")});
  ASSERT_EQ(built.status, 0) << built.err;
  const testing::DosBoxResult run = dosbox.run(
      testing::run_noting_status("SHOW.EXE >OUT.TXT", "STATUS.TXT"), kDosBoxLimitSeconds);
  ASSERT_TRUE(run.finished) << "DOSBox did not finish:\n" << run.log;
  EXPECT_EQ(testing::read_file(dosbox.c("STATUS.TXT")).substr(0, 1), "1") << run.log;
  EXPECT_EQ(testing::read_file(dosbox.c("OUT.TXT")), "This intro needs a VGA adapter.\r\n");
}

// A program whose show changed after it was built says so in one line on standard output and
// ends with status 1, as for a missing VGA; one whose show was written before images carried a
// check value plays (here up to a key that waits from its start) and ends with status 0. All in
// one DOSBox run.
TEST(DosBox, AProgramWhoseShowIsDamagedSaysSo) {
  DosBox dosbox;
  const ProcessResult built = mode13({"build", "builtin", "-o", dosbox.c("SHOW.EXE")});
  ASSERT_EQ(built.status, 0) << built.err;
  const std::string program = testing::read_file(dosbox.c("SHOW.EXE"));
  const std::string check =
      "This intro's show is damaged (its check value does not match); build it again.\r\n";
  const std::string header =
      "This intro's show is damaged (its header is not a show's); build it again.\r\n";
  struct Case {
    const char* name;  // NAME.EXE writes NAME.OUT and NAME.ST
    std::string program;
    const char* status;
    std::string out;
  };
  const Case cases[] = {
      {"PAYLOAD", testing::with_image_byte_changed(program, testing::kPayloadMiddleAt), "1", check},
      {"LAST", testing::with_image_byte_changed(program, kImageSize - 1), "1", check},
      {"CHECK", testing::with_image_byte_changed(program, testing::kCheckValueAt), "1", check},
      {"VERSION", testing::with_image_byte_changed(program, 8), "1", header},
      {"OLD", testing::with_version1_image(program), "0", "\r"},
  };
  std::filesystem::copy_file(kFixtures + "/KEYAFTER.COM", dosbox.c("KEYAFTER.COM"));
  std::vector<std::string> batch;
  for (const Case& c : cases) {
    const std::string name = c.name;
    testing::write_file(dosbox.c(name + ".EXE"), c.program);
    if (name == "OLD") batch.push_back("KEYAFTER.COM 1");
    for (const std::string& line :
         testing::run_noting_status(name + ".EXE >" + name + ".OUT", name + ".ST"))
      batch.push_back(line);
  }
  const testing::DosBoxResult run = dosbox.run(batch, kDosBoxLimitSeconds);
  ASSERT_TRUE(run.finished) << "DOSBox did not finish:\n" << run.log;
  for (const Case& c : cases) {
    const std::string name = c.name;
    EXPECT_EQ(testing::read_file(dosbox.c(name + ".ST")).substr(0, 1), c.status) << name << "\n"
                                                                                 << run.log;
    EXPECT_EQ(testing::read_file(dosbox.c(name + ".OUT")), c.out) << name;
  }
}

// Show frames chosen to show every kind of command: for the tour, the software PC shows them at
// refreshes 163 later (the first at 953, 15.8 s); for the starter show 127 later.
const ShowCase kShows[] = {
    {"tour",
     MODE13_SOURCE_DIR "/examples/tour",
     {{790, "the adapter's 8x8, 8x14 and 8x16 fonts, twice as tall"},
      {960, "the 8x8 font doubled, the tour's display font"},
      {1230, "one colour, another, a ramp down the rows"},
      {1520, "ramps along the diagonal and out from the middle"},
      {1950, "the text's colours turning round the wheel"},
      {2250, "the tower's neon racing"},
      {2640, "the band moving over the sea"},
      {3337, "the band behind the city, kept off the buildings by the mask"},
      {3650, "the clipping window opening"},
      {3970, "speed 8"},
      {4140, "the wave of glyph tops"},
      {4325, "lightning: entries lit by Pc"},
      {4362, "lightning again"},
      {4620, "the spark in the sign"},
      {4640, "the sign restored by Pr"}}},
    {"starter",
     "",
     {{60, "the first words entering"},
      {400, "the sun's rings cycling, the band moving"},
      {800, "the band at its lower turn"}}},
    // Colour components beyond the DAC's 6 bits, outside the data model: the DAC keeps the low 6
    // bits of what it is given, and the fade-in, raising every component that differs from its
    // target, never reaches such a target and goes round and round.
    {"starter_beyond_6_bits",
     "",
     {{60, "the fade-in going round"}, {300, "still going round"}},
     [](ShowContent& content) {
       for (std::size_t i = 0; i < content.picture.palette.size(); i += 5)
         content.picture.palette[i] = static_cast<std::uint8_t>(content.picture.palette[i] | 0xC0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Shows, DosBoxShow, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mode13

#endif  // MODE13_DOSBOX_TESTS
