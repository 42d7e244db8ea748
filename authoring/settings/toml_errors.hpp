#pragma once

// show.toml read by the TOML reader, with its mistakes said in the folder's words.
//
// The reader stops at the first thing that is not TOML and describes it in its own terms ("Error
// while parsing key-value pair: ..."). That description only tells which mistake it met; the
// message an author sees is ours: what is wrong, at the place it is wrong, with a hint how TOML
// writes it. A string without its closing quote is "unterminated string" at its opening quote, a
// table header or a setting given twice says where it was given first. A description that none of
// our words fit becomes a message of ours that names what was being read.

#include <toml++/toml.h>

#include <optional>
#include <string>
#include <string_view>

#include "authoring/diagnostics/diagnostics.hpp"

namespace mode13::authoring {

struct TomlProblem {
  TextPosition at;
  std::string message;
  std::string note;
};

// What the reader's description of an error at `at` in `text` means.
TomlProblem describe_toml_error(std::string_view description, TextPosition at,
                                std::string_view text);

// The tables of `text`, or nullopt after one error at the place of the first mistake.
std::optional<toml::table> read_toml(std::string_view text, const std::string& shown_name,
                                     Diagnostics& diagnostics);

}  // namespace mode13::authoring
