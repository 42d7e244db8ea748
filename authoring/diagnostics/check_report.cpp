/*
 * Joins the infos, the sorted errors and warnings with their carets, and a closing tally into one
 * string.
 */
#include "authoring/diagnostics/check_report.hpp"

namespace mode13::authoring {

std::string check_report(const Diagnostics& diagnostics, const std::string& folder) {
  std::string out;
  for (const auto& d : diagnostics.infos()) out += Diagnostics::one_line(d) + '\n';
  for (const auto& d : diagnostics.in_file_order()) out += diagnostics.with_caret(d);
  out += folder + ": ";
  // Infos are not part of all(), so a folder that gave nothing else still counts as having no
  // problems.
  if (diagnostics.all().empty()) return out + "no problems found\n";
  const auto errors = static_cast<std::size_t>(diagnostics.error_count());
  const auto warnings = static_cast<std::size_t>(diagnostics.warning_count());
  return out + count_of(errors, "error") + ", " + count_of(warnings, "warning") + '\n';
}

}  // namespace mode13::authoring
