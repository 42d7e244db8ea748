#pragma once

// mode13 run as a test runs it, and the files it writes: the trace (JSON Lines) and the frame
// dumps of --dump-dir.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "machine/pc/timing.hpp"
#include "machine/pc/vga/vga_state.hpp"
#include "support/process.hpp"

namespace mode13::testing {

// The path of build/.../bin/mode13, and a run of it: mode13 ARGS..., mode13 run ARGS...
extern const std::string kMode13Program;
ProcessResult mode13(const std::vector<std::string>& args);
ProcessResult mode13_run(std::vector<std::string> args);

// One trace line: {"t":N,"ev":"name"} with any number of ,"field":N before the closing brace.
struct TraceLine {
  pc::Nanos t = 0;
  std::string ev;
  std::vector<std::pair<std::string, std::uint64_t>> fields;
  std::string line;
  // The named field's value; ~0 when the line has none.
  std::uint64_t field(const std::string& name) const;
};

bool parse_trace_line(const std::string& line, TraceLine& out);

// Every line of a trace file; a line that does not parse is a test failure.
std::vector<TraceLine> read_trace(const std::string& path);

// The first line whose event is `ev`, from line `from` on; trace.size() when there is none.
std::size_t index_of(const std::vector<TraceLine>& trace, const std::string& ev,
                     std::size_t from = 0);

// A frame dump, split into its parts.
struct Dump {
  std::string bytes;
  int mode() const { return static_cast<unsigned char>(bytes[0]); }
  bool blanked() const { return bytes[1] == 1; }
  std::string dac() const { return bytes.substr(2, 768); }
  std::string rest() const { return bytes.substr(770); }
  // The adapter state the dump was taken from, as far as it holds it.
  pc::VgaState vga() const;
};

}  // namespace mode13::testing
