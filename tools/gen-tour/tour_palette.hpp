// The tour picture's palette layout. The show folder's script and show.toml name these entries:
// the cycling slots rotate the ranges marked "cycled", the mask keeps text behind the buildings'
// colours, the colour ramps use the text ranges, and the lightning flash rewrites the sky.
#pragma once

#include "content/artwork/drawing.hpp"

namespace mode13::tour {

struct Range {
  int first;
  int count;
  constexpr int last() const { return first + count - 1; }
  constexpr bool holds(int index) const { return index >= first && index <= last(); }
};

inline constexpr Range kSky{1, 16};         // top of the sky to the horizon
inline constexpr Range kStars{17, 8};       // cycled: each star swells and fades in turn
inline constexpr Range kPlanet{25, 16};     // two cloud belts, eight light levels each
inline constexpr Range kRing{41, 4};        // the planet's ring, lit to shadowed
inline constexpr Range kFarCity{45, 2};     // far buildings: body, windows
inline constexpr Range kNearCity{47, 6};    // near buildings: face, side, two lit windows, dark
                                            // window, roof edge
inline constexpr Range kTowerNeon{56, 16};  // cycled: light running up the tower's edges
inline constexpr Range kSign{72, 16};       // cycled: colours running along the sign's letters
inline constexpr Range kSignGlow{88, 2};    // the sign's halo, brightest first
inline constexpr Range kBeacons{92, 4};     // cycled: one lit, three dark, so lights blink
inline constexpr Range kWater{96, 16};      // the sea from the horizon to the front
inline constexpr Range kCityReflection{112, 2};  // the buildings mirrored, the windows' streaks
inline constexpr Range kShimmer{114, 16};        // cycled: the neon's ripples on the water
inline constexpr Range kTextRows{160, 32};       // text ramp down the glyph cell: white to violet
inline constexpr Range kTextRainbow{192, 39};    // text ramp round the colour wheel (cycled by
                                                 // the script)
inline constexpr Range kTextGlow{231, 19};       // text ramp from the cell's centre: white to blue
inline constexpr Range kTextSolid{250, 6};       // white, pink, cyan, yellow, lime, orange

// The colours the text never covers while it passes behind the city: every building colour.
inline constexpr int kCityMask[8] = {kFarCity.first,      kFarCity.first + 1,  kNearCity.first,
                                     kNearCity.first + 1, kNearCity.first + 2, kNearCity.first + 3,
                                     kNearCity.first + 4, kNearCity.first + 5};

art::Palette tour_palette();

}  // namespace mode13::tour
