// The night sky: a dithered gradient from deep blue to the city's magenta glow, stars, and a
// ringed planet lit from the upper left, its ring passing behind the planet and in front of it.
#include "tools/gen-tour/tour_palette.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13::tour {

namespace {

constexpr int kPlanetX = 76, kPlanetY = 46;
constexpr int kPlanetRadius = 30;  // in rows; across, 6/5 as many pixels
constexpr int kRingAcross = 70;    // pixels from the centre to the ring's outer edge, across
constexpr int kRingRows = 13;      // rows from the centre to its outer edge, at right angles
constexpr int kRingTilt = 46;      // rows the ring rises per 256 pixels to the right
constexpr int kStarRows = 100;
// Rows from the planet's top at which one cloud belt gives way to the other.
constexpr int kBeltEdges[] = {6, 10, 16, 20, 27, 30, 34, 41, 45, 51, 55};

// Light from the upper left and in front, Q8: (-0.60, -0.35, 0.72).
constexpr int kLightX = -154, kLightY = -90, kLightZ = 184;

void draw_gradient(Scene& s) {
  for (int y = 0; y < kHorizonRow; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int level64 = y * (kSky.count - 1) * 64 / (kHorizonRow - 1);
      const int level = art::clamp_int(art::dither_level(level64, x, y), 0, kSky.count - 1);
      s.put(x, y, kSky.first + level, Layer::kSky);
    }
  }
}

void draw_stars(Scene& s) {
  art::XorShift32 rng(1313);
  for (int i = 0; i < 170; ++i) {
    const int x = rng.below(kScreenWidth);
    const int y = rng.below(kStarRows);
    const int colour = kStars.first + rng.below(kStars.count);
    s.put(x, y, colour, Layer::kSky);
    if (i % 14 == 0) {  // a few bright ones with short rays
      s.put(x - 1, y, colour, Layer::kSky);
      s.put(x + 1, y, colour, Layer::kSky);
      s.put(x, y - 1, colour, Layer::kSky);
      s.put(x, y + 1, colour, Layer::kSky);
    }
  }
}

// The planet's colour at a pixel (its cloud belt at its light level 0-7), or false outside it.
bool planet_at(int x, int y, int& index) {
  const int nx = (x - kPlanetX) * 256 * 5 / 6;
  const int ny = (y - kPlanetY) * 256;
  const long long r256 = kPlanetRadius * 256;
  const long long d2 = static_cast<long long>(nx) * nx + static_cast<long long>(ny) * ny;
  if (d2 >= r256 * r256) return false;
  const int nz = static_cast<int>(art::isqrt(static_cast<std::uint64_t>(r256 * r256 - d2)));
  const long long lit =
      (static_cast<long long>(nx) * kLightX + static_cast<long long>(ny) * kLightY +
       static_cast<long long>(nz) * kLightZ) /
      r256;  // -256 .. 256
  const int light256 = art::clamp_int(static_cast<int>(lit) + 24, 0, 256);
  const int level = art::clamp_int(art::dither_level(light256 * 7 * 64 / 256, x, y), 0, 7);
  // Belts follow the latitude, stirred by a little turbulence.
  const int stir = (art::value_noise(x * 2, y * 5, 20, 77) - 128) / 48;
  const int latitude = y - kPlanetY + kPlanetRadius + stir;
  int belt = 0;
  for (int edge : kBeltEdges) belt ^= latitude >= edge ? 1 : 0;
  index = kPlanet.first + belt * 8 + level;
  return true;
}

// The ring's colour at a pixel (four shades, inner to outer) and whether it lies in front of
// the planet there, or false off the ring.
bool ring_at(int x, int y, int& index, bool& in_front) {
  const long long u = (x - kPlanetX) * 256;
  const long long v = (y - kPlanetY) * 256 + (x - kPlanetX) * kRingTilt;
  const long long rr = u * u / (kRingAcross * kRingAcross) +
                       v * v / (kRingRows * kRingRows);  // 65536 at the outer edge
  const long long inner = 65536 * 56 / 100 * 56 / 100;
  const long long gap_in = 65536 * 76 / 100 * 76 / 100, gap_out = 65536 * 80 / 100 * 80 / 100;
  if (rr < inner || rr >= 65536 || (rr >= gap_in && rr < gap_out)) return false;
  const int shade = static_cast<int>((rr - inner) * 4 / (65536 - inner));
  index = kRing.first + art::clamp_int(shade, 0, kRing.count - 1);
  in_front = v > 0;
  return true;
}

void draw_planet(Scene& s) {
  for (int y = 0; y < kHorizonRow; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      int disc = 0, ring = 0;
      bool front = false;
      const bool on_disc = planet_at(x, y, disc);
      const bool on_ring = ring_at(x, y, ring, front);
      if (on_ring && (front || !on_disc))
        s.put(x, y, ring, Layer::kPlanet);
      else if (on_disc)
        s.put(x, y, disc, Layer::kPlanet);
    }
  }
}

}  // namespace

void draw_sky(Scene& scene) {
  draw_gradient(scene);
  draw_stars(scene);
  draw_planet(scene);
}

}  // namespace mode13::tour
