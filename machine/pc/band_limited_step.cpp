#include "machine/pc/band_limited_step.hpp"

namespace mode13::pc {

namespace {

// Computed by the build (make_step_table.cpp), so that no run spends time on it.
constexpr BandLimitedStep kStep = {{{
#include "band_limited_step_table.inc"
}}};

// The joins that the synthesis relies on.
constexpr bool rows_join() {
  for (int j = 0; j + 1 < kStepTaps; ++j)
    if (kStep.rows[kStepPhases][j + 1] != kStep.rows[0][j]) return false;
  return true;
}
static_assert(kStep.rows[0][kStepTaps - 1] == kStepUnit);
static_assert(kStep.rows[kStepPhases][0] == 0);
static_assert(rows_join());

}  // namespace

const BandLimitedStep& band_limited_step() {
  return kStep;
}

}  // namespace mode13::pc
