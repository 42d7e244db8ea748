#pragma once

// Values outside the ranges the show defines, wherever an author writes them (show.toml, the
// script, a raw song): errors, or warnings once allowed (show.toml's allow_out_of_range, or a tool
// that needs every image to load).

#include <string>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {

class RangeChecks {
 public:
  explicit RangeChecks(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

  Diagnostics& diagnostics() { return diagnostics_; }

  void allow_out_of_range(bool allow) { allow_out_of_range_ = allow; }
  bool out_of_range_seen() const { return out_of_range_seen_; }
  void out_of_range(Place place, std::string message, std::string note = {});

 private:
  Diagnostics& diagnostics_;
  bool allow_out_of_range_ = false;
  bool out_of_range_seen_ = false;
};

}  // namespace mode13::authoring
