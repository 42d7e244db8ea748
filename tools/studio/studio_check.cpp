// check_show: 'mode13 check' of the studio's folder.

#include "authoring/diagnostics/check_report.hpp"
#include "tools/studio/diagnostics_json.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

// Errors in the show still give a full result, with "ok" false beside the report and the
// diagnostics; the "error" member comes only from failure().
StudioResult check_show(const StudioShow& show) {
  const LoadedShow loaded = show.load();
  JsonText json;
  json.begin_object().member("ok", loaded.ok);
  json.member("text", authoring::check_report(loaded.diagnostics, show.name()));
  write_diagnostics(json, loaded.diagnostics, show.name());
  json.end_object();
  return {json.take(), {}};
}

// The message is escaped on its way in, so quotes or line breaks from an exception's text cannot
// break the JSON: failure("no") gives {"ok":false,"error":"no"}.
StudioResult failure(const std::string& message) {
  JsonText json;
  json.begin_object().member("ok", false).member("error", message).end_object();
  return {json.take(), {}};
}

}  // namespace mode13::studio
