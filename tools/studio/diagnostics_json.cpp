/*
 * Adds diagnostics to a JSON object that the caller has opened and must close itself. Two arrays
 * are written, one for the listed errors and warnings and one for the infos, with the same members
 * for each entry, and the two counts follow. When one path is asked for, the same filter narrows
 * both arrays and the counts.
 */
#include "tools/studio/diagnostics_json.hpp"

#include "tools/studio/studio_show.hpp"

namespace mode13::studio {

namespace {

const char* severity_name(authoring::Severity severity) {
  switch (severity) {
    case authoring::Severity::error:
      return "error";
    case authoring::Severity::warning:
      return "warning";
    case authoring::Severity::info:
      break;
  }
  // Shared by info and by a value outside the enum, so the function always returns a name.
  return "info";
}

}  // namespace

void write_diagnostic(JsonText& json, const authoring::Diagnostic& d,
                      const authoring::Diagnostics& all, const std::string& folder) {
  json.begin_object()
      .member("severity", severity_name(d.severity))
      .member("file", d.place.file)
      .member("path", path_in_folder(folder, d.place.file))
      .member("line", d.place.line)
      .member("column", d.place.column)
      .member("message", d.message)
      .member("note", d.note)
      .member("text", d.severity == authoring::Severity::info
                          ? authoring::Diagnostics::one_line(d) + '\n'
                          : all.with_caret(d))
      .end_object();
}

void write_diagnostics(JsonText& json, const authoring::Diagnostics& all, const std::string& folder,
                       const std::string* only) {
  const auto wanted = [&](const authoring::Diagnostic& d) {
    // The comparison is with the path inside the folder, so `only` must be given in that form and
    // not as messages name the file.
    return !only || path_in_folder(folder, d.place.file) == *only;
  };
  // Tallied from the entries listed, which is what a single path needs; infos are not counted.
  int errors = 0, warnings = 0;
  json.key("diagnostics").begin_array();
  for (const auto& d : all.in_file_order()) {
    if (!wanted(d)) continue;
    (d.severity == authoring::Severity::error ? errors : warnings) += 1;
    write_diagnostic(json, d, all, folder);
  }
  json.end_array();
  json.key("infos").begin_array();
  for (const auto& d : all.infos())
    if (wanted(d)) write_diagnostic(json, d, all, folder);
  json.end_array();
  // Every error counts, also those beyond the ones listed for a file.
  if (!only) errors = all.error_count(), warnings = all.warning_count();
  json.member("errors", errors).member("warnings", warnings);
}

}  // namespace mode13::studio
