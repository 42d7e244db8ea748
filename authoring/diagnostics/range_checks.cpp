/*
 * Passes each report on as a warning or an error by the setting in force at that moment, and
 * records either way that one occurred.
 */
#include "authoring/diagnostics/range_checks.hpp"

namespace mode13::authoring {

void RangeChecks::out_of_range(Place place, std::string message, std::string note) {
  out_of_range_seen_ = true;
  if (allow_out_of_range_)
    diagnostics_.warning(std::move(place), std::move(message), std::move(note));
  else
    diagnostics_.error(std::move(place), std::move(message), std::move(note));
}

}  // namespace mode13::authoring
