#pragma once

// A reader of TOML 1.0 for settings files: it reads the text once, from the first byte to the
// last, and either gives the whole document or stops at the first mistake and says what it is,
// where, in plain words ("unterminated string" at its opening quote, "band.y appears twice (first
// at line 30)"), with a note on how TOML writes it.
//
// It holds to TOML 1.0.0 as its own conformance suite states it (tests/authoring/toml/). It
// takes time and memory in proportion to the text, and no input makes it recurse: tables and
// lists nest by a stack of its own, which `most_nesting` can bound.

#include <optional>
#include <string>
#include <string_view>

#include "authoring/toml/document.hpp"

namespace mode13::toml {

struct Problem {
  enum class Kind {
    text,     // the text is not TOML
    nesting,  // tables and lists nest deeper than ReadOptions::most_nesting
  };
  Kind kind = Kind::text;
  Position at;
  std::string message;
  std::string note;  // how it is written instead; may be empty
};

struct ReadOptions {
  // The text's name in the few messages that speak of the whole text ("show.toml is read as UTF-8
  // text").
  std::string_view name = "the text";
  // How many tables and lists deep the text may nest, or 0 for no bound: [a.b] c = [{ d = 1 }]
  // is four deep (a, b, the list c and the table in it).
  int most_nesting = 0;
};

// The document that `text` holds, or nothing after the first mistake in `problem`.
std::optional<Document> read(std::string_view text, Problem& problem,
                             const ReadOptions& options = {});

}  // namespace mode13::toml
