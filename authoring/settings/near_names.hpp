#pragma once

// Names close to a misspelt one, for "did you mean ...?" beside an unknown setting, section or
// effect name.
//
// Two names are close when one becomes the other by at most a few edits: a character inserted,
// left out or changed, or two neighbours swapped (the optimal string alignment distance), with
// capitals and small letters alike. Few edits means at most 2, and at most a third of the
// written name's length (at least 1), so that short names do not match everything.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::authoring {

// The edits between `a` and `b`, letters compared without their case.
int edit_distance(std::string_view a, std::string_view b);

// The candidates closest to `written` within the allowance above, in the candidates' order; none
// when `written` is itself one of them or nothing is close.
std::vector<std::string_view> near_names(std::string_view written,
                                         std::span<const std::string_view> candidates);

// "did you mean closing_message?", "did you mean \"off\" or \"on\"?" with `quote`; empty when
// there is no close name.
std::string did_you_mean(std::string_view written, std::span<const std::string_view> candidates,
                         bool quote = false);

}  // namespace mode13::authoring
