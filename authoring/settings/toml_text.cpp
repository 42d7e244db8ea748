/*
 * Reads show.toml's text through the TOML reader under this folder's nesting limit, and turns the
 * problem it hands back into one error under the shown name.
 */
#include "authoring/settings/toml_text.hpp"

namespace mode13::authoring {

std::optional<toml::Document> read_toml(std::string_view text, const std::string& shown_name,
                                        Diagnostics& diagnostics) {
  toml::Problem problem;
  toml::ReadOptions options;
  options.name = "show.toml";
  options.most_nesting = kMostTomlNesting;
  std::optional<toml::Document> document = toml::read(text, problem, options);
  if (document) return document;
  // A nesting problem alone has its note replaced; the others keep theirs.
  if (problem.kind == toml::Problem::Kind::nesting)
    problem.note = "a show's settings nest three deep: [cycling] slots = [{ slot = 0 }]";
  diagnostics.error({shown_name, problem.at.line, problem.at.column}, problem.message,
                    problem.note);
  return std::nullopt;
}

}  // namespace mode13::authoring
