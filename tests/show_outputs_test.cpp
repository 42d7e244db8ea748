// The exact outputs of the three shows that the project ships or makes: the built-in show, the
// tour and the starter show of `mode13 new`. Each is played headless with a key, and the frames,
// the trace and the WAV are held against the hashes they had when they were last meant to change.
// A change to the show, the software PC or the synthesis that alters a single byte fails here; a
// change that is meant to alter them updates the hashes and says so.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/run_outputs.hpp"

namespace mode13 {
namespace {

using testing::ProcessResult;
using testing::TempDir;

// FNV-1a, 64 bits: enough to tell any change from none.
std::uint64_t fnv1a(const std::string& bytes, std::uint64_t h = 0xcbf29ce484222325u) {
  for (const unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3u;
  }
  return h;
}

struct OutputHashes {
  std::uint64_t frames;  // every dumped frame, in frame order, name and bytes
  std::uint64_t trace;
  std::uint64_t wav;
  friend bool operator==(const OutputHashes&, const OutputHashes&) = default;
};

std::ostream& operator<<(std::ostream& os, const OutputHashes& h) {
  return os << std::hex << "{0x" << h.frames << "u, 0x" << h.trace << "u, 0x" << h.wav << "u}"
            << std::dec;
}

struct ShowCase {
  const char* name;
  std::string source;  // empty: the starter show, made in the test
  int key_second;
  int last_frame;  // frames 1, 8, 15, ... up to here are dumped, some after the show's exit
  OutputHashes expected;
};

// Every 7th frame: 7 is prime to the periods that the shows' cycling and band motion have, so
// the sample sees every phase of them.
std::string every_seventh_frame(int last) {
  std::string list;
  for (int f = 1; f <= last; f += 7) {
    if (!list.empty()) list += ',';
    list += std::to_string(f);
  }
  return list;
}

OutputHashes play(const ShowCase& c, const TempDir& dir) {
  std::string source = c.source;
  if (source.empty()) {
    source = dir / "starter";
    const ProcessResult made = testing::run_process(MODE13_BIN_DIR "/mode13", {"new", source});
    EXPECT_EQ(made.status, 0) << made.err;
  }
  const std::string dumps = dir / "dumps";
  const ProcessResult run =
      testing::mode13_run({source, "--headless", "--key-at-second", std::to_string(c.key_second),
                           "--dump-frames", every_seventh_frame(c.last_frame), "--dump-dir", dumps,
                           "--trace", dir / "trace.jsonl", "--wav", dir / "sound.wav"});
  EXPECT_EQ(run.status, 0) << run.err;
  OutputHashes h{0xcbf29ce484222325u, 0, 0};
  for (const std::string& name : testing::list_dir(dumps))
    h.frames = fnv1a(testing::read_file(dumps + "/" + name), fnv1a(name, h.frames));
  h.trace = fnv1a(testing::read_file(dir / "trace.jsonl"));
  h.wav = fnv1a(testing::read_file(dir / "sound.wav"));
  return h;
}

void PrintTo(const ShowCase& c, std::ostream* os) {
  *os << c.name;
}

class ShowOutputs : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowOutputs, AreTheSameBitForBit) {
  const TempDir dir;
  EXPECT_EQ(play(GetParam(), dir), GetParam().expected);
}

// The hashes last changed when the test was written.
const ShowCase kShows[] = {
    {"builtin",
     "builtin",
     20,
     1500,
     {0xfd913b7f44220f7cu, 0xd01c20e9db9cf4cu, 0xe81e6bb89b8352abu}},
    {"tour",
     MODE13_SOURCE_DIR "/examples/tour",
     92,
     6600,
     {0xb2ef765c0bae5878u, 0x9810df383954977eu, 0x122de4ff112c94b6u}},
    {"starter", "", 12, 900, {0x28ffd72f4f31ddf2u, 0x32a82d07404a5fa4u, 0xd9168da466a016adu}},
};

INSTANTIATE_TEST_SUITE_P(Shows, ShowOutputs, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mode13
