#pragma once

#include <cstdio>

#include "machine/pc/software_pc.hpp"

namespace mode13::host {

// The trace as JSON Lines: one event per line, {"t": show time in ns, "ev": name, fields...}.
class TraceWriter {
 public:
  explicit TraceWriter(std::FILE* out) : out_(out) {}
  void record(const pc::TraceEvent& event);

 private:
  std::FILE* out_;
};

}  // namespace mode13::host
