/*
 * Runs the mode13 program and turns what it leaves behind into values a test can compare. Trace
 * text goes through read_trace, which parses it line by line into TraceLine records that index_of
 * and field then search. Dump::vga rebuilds a screen state from a dump's raw bytes.
 */
#include "support/run_outputs.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>

namespace mode13::testing {

const std::string kMode13Program = MODE13_BIN_DIR "/mode13";

ProcessResult mode13(const std::vector<std::string>& args) {
  return run_process(kMode13Program, args);
}

ProcessResult mode13_run(std::vector<std::string> args) {
  args.insert(args.begin(), "run");
  return mode13(args);
}

// A missing name gives the largest 64-bit value, so a recorded 0 stays distinct from an absent
// field.
std::uint64_t TraceLine::field(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return ~std::uint64_t{0};
}

// Accepts one exact layout without extra blanks: {"t":120,"ev":"tick","n":3} gives t 120, ev
// "tick" and one field n = 3. On failure `out` may be partly filled.
bool parse_trace_line(const std::string& line, TraceLine& out) {
  std::size_t pos = 0;
  // Moves pos only on a match, so the loop below can try for another field and leave the closing
  // brace unread.
  const auto literal = [&](const char* text) {
    const std::size_t n = std::strlen(text);
    if (line.compare(pos, n, text) != 0) return false;
    pos += n;
    return true;
  };
  const auto number = [&](std::uint64_t* value) {
    const std::size_t start = pos;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) ++pos;
    if (value && pos > start) *value = std::stoull(line.substr(start, pos - start));
    return pos > start;
  };
  const auto name = [&](std::string* value) {
    const std::size_t start = pos;
    while (pos < line.size() &&
           (std::islower(static_cast<unsigned char>(line[pos])) || line[pos] == '_'))
      ++pos;
    if (value) *value = line.substr(start, pos - start);
    return pos > start;
  };
  if (!literal("{\"t\":") || !number(&out.t) || !literal(",\"ev\":\"") || !name(&out.ev) ||
      !literal("\""))
    return false;
  out.fields.clear();
  while (literal(",\"")) {
    std::pair<std::string, std::uint64_t> f;
    if (!name(&f.first) || !literal("\":") || !number(&f.second)) return false;
    out.fields.push_back(std::move(f));
  }
  out.line = line;
  return literal("}") && pos == line.size();
}

std::vector<TraceLine> read_trace(const std::string& path) {
  std::vector<TraceLine> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    TraceLine parsed;
    // A bad line fails the test without stopping it and still takes its place, so indexes match
    // the file's lines.
    EXPECT_TRUE(parse_trace_line(line, parsed)) << line;
    lines.push_back(parsed);
  }
  return lines;
}

std::size_t index_of(const std::vector<TraceLine>& trace, const std::string& ev, std::size_t from) {
  for (std::size_t i = from; i < trace.size(); ++i)
    if (trace[i].ev == ev) return i;
  // The trace's size means not found, so check for it before indexing.
  return trace.size();
}

pc::VgaState Dump::vga() const {
  pc::VgaState v;
  v.mode = mode() == 0x13 ? pc::VideoMode::graphics : pc::VideoMode::text;
  if (blanked()) v.sequencer.clocking_mode |= kScreenOffBit;
  std::copy_n(bytes.begin() + 2, v.dac.size(), v.dac.begin());
  // The body starts after 2 leading bytes and 768 DAC bytes. In text mode it holds 4000 bytes of
  // cells, 8192 of character generator, then the cursor's row at 12962 and column at 12963.
  const auto body = bytes.begin() + 770;
  if (v.mode == pc::VideoMode::graphics) {
    std::copy_n(body, v.frame_buffer.size(), v.frame_buffer.begin());
  } else {
    std::copy_n(body, v.text_cells.size(), v.text_cells.begin());
    std::copy_n(body + 4000, v.char_generator.size(), v.char_generator.begin());
    v.cursor_row = static_cast<std::uint8_t>(bytes[770 + 4000 + 8192]);
    v.cursor_column = static_cast<std::uint8_t>(bytes[770 + 4000 + 8192 + 1]);
  }
  return v;
}

}  // namespace mode13::testing
