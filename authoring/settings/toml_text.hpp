#pragma once

// show.toml's text read into its tables, or its first mistake as an error at its place.

#include <optional>
#include <string>
#include <string_view>

#include "authoring/diagnostics/diagnostics.hpp"
#include "authoring/toml/reader.hpp"

namespace mode13::authoring {

// How deep show.toml's tables and lists may nest. A show's settings nest three deep
// ([cycling] slots = [{ slot = 0 }]); a text nested deeper than this is refused at once, which
// keeps what a file of nested brackets costs to read within a small bound.
inline constexpr int kMostTomlNesting = 16;

// The document that `text` holds, or nullopt after one error at the place of the first mistake.
std::optional<toml::Document> read_toml(std::string_view text, const std::string& shown_name,
                                        Diagnostics& diagnostics);

}  // namespace mode13::authoring
