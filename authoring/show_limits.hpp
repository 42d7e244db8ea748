#pragma once

// Limits of the show's settings that the authoring tools check wherever a setting is given: in
// show.toml and by the script's commands.

#include "show/show.hpp"

namespace mode13::authoring {

// The band is 34 rows high: its first row is at most 166, its lower turning row at most 167.
inline constexpr int kLastBandY = kScreenHeight - kBandRows;
inline constexpr int kLastBandBottom = kLastBandY + 1;

}  // namespace mode13::authoring
