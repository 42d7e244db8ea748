/*
 * Turns a trace into a line of speaker tokens, and converts such lines between their written-out
 * and shortened forms. speaker_ticks gathers the calls that share a tick's timestamp into one
 * token, and end_tick closes it. compress_ticks builds on expand_ticks, so both accept patterns
 * with repeats.
 */
#include "support/speaker_ticks.hpp"

#include <sstream>

namespace mode13::testing {

std::string speaker_ticks(const std::vector<pc::TraceEvent>& events, std::string* stray) {
  using pc::TraceKind;
  std::string line;
  std::string token;
  bool installed = false;
  bool in_tick = false;
  pc::Nanos tick_t = 0;
  const auto end_tick = [&] {
    if (!in_tick) return;
    if (!line.empty()) line += ' ';
    line += token.empty() ? "." : token;
    token.clear();
    in_tick = false;
  };
  for (const pc::TraceEvent& e : events) {
    if (e.kind == TraceKind::handler_installed) installed = true;
    if (!installed) continue;
    if (e.kind == TraceKind::handler_restored) break;
    const bool speaker = e.kind == TraceKind::speaker_off || e.kind == TraceKind::speaker_on ||
                         e.kind == TraceKind::speaker_divisor;
    if (e.kind == TraceKind::tick) {
      // Closes the previous tick first, so a tick without speaker calls still gets its dot.
      end_tick();
      in_tick = true;
      tick_t = e.t;
    } else if (speaker && in_tick && e.t == tick_t) {
      token += e.kind == TraceKind::speaker_off  ? "-"
               : e.kind == TraceKind::speaker_on ? "+"
                                                 : std::to_string(e.a);
    } else if (speaker && stray) {
      stray->append("speaker call outside a tick at ns ").append(std::to_string(e.t)).append("\n");
    } else if (e.t != tick_t) {
      // Time has moved past the tick; an unrelated event at the same instant leaves the token
      // open.
      end_tick();
    }
  }
  end_tick();
  return line;
}

std::string expand_ticks(const std::string& pattern) {
  std::istringstream in(pattern);
  std::string out;
  for (std::string word; in >> word;) {
    const auto star = word.find('*');
    const int times = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
    const std::string token = word.substr(0, star);
    for (int i = 0; i < times; ++i) {
      if (!out.empty()) out += ' ';
      out += token;
    }
  }
  return out;
}

std::string compress_ticks(const std::string& line) {
  // Expanding first makes "x*2 x" and "x x x" both come out as "x*3".
  std::istringstream in(expand_ticks(line));
  std::string out;
  std::string token;
  int run = 0;
  const auto flush = [&] {
    // Nothing is pending before the first word or for an empty line.
    if (run == 0) return;
    if (!out.empty()) out += ' ';
    out += token;
    if (run > 1) out.append("*").append(std::to_string(run));
  };
  for (std::string word; in >> word;) {
    if (word == token) {
      ++run;
      continue;
    }
    flush();
    token = word;
    run = 1;
  }
  flush();
  return out;
}

}  // namespace mode13::testing
