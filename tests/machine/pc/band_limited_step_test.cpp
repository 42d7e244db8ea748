// The band-limited step table that the build compiles in is the step's definition computed here,
// value for value, and has the shape the synthesis relies on.

#include <gtest/gtest.h>

#include <cstdlib>

#include "machine/pc/band_limited_step.hpp"
#include "machine/pc/band_limited_step_design.hpp"

namespace mode13::pc {
namespace {

TEST(BandLimitedStep, TheCompiledTableIsTheDefinitionComputedNow) {
  const BandLimitedStep designed = design_band_limited_step();
  const BandLimitedStep& compiled = band_limited_step();
  for (int q = 0; q <= kStepPhases; ++q)
    for (int j = 0; j < kStepTaps; ++j)
      ASSERT_EQ(compiled.rows[q][j], designed.rows[q][j]) << "row " << q << ", sample " << j;
}

TEST(BandLimitedStep, RisesFromNothingToAWholeStepCentredHalfASpanAfterTheEdge) {
  const BandLimitedStep& step = band_limited_step();
  // An edge on a sample: sample 16 after it is the step's centre, half done (the low-pass is even).
  EXPECT_NEAR(static_cast<double>(step.rows[0][kStepTaps / 2 - 1]) / kStepUnit, 0.5, 1e-6);
  for (int q = 0; q <= kStepPhases; ++q) {
    EXPECT_LT(std::abs(step.rows[q][0]), kStepUnit / 100) << q;
    EXPECT_NEAR(static_cast<double>(step.rows[q][kStepTaps - 1]) / kStepUnit, 1.0, 0.01) << q;
  }
  // A later edge gives a later step: the sample that is the centre for an edge on a sample falls
  // as the edge moves on towards the next sample.
  for (int q = 0; q < kStepPhases; ++q)
    EXPECT_GT(step.rows[q][kStepTaps / 2 - 1], step.rows[q + 1][kStepTaps / 2 - 1]) << q;
}

}  // namespace
}  // namespace mode13::pc
