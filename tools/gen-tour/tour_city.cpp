// The city: a hazy far skyline, a row of near buildings with lit windows and blinking roof
// lights, a slender tower outlined in neon, and a rooftop sign spelt in the tour's display font.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "tools/gen-tour/tour_font.hpp"
#include "tools/gen-tour/tour_palette.hpp"
#include "tools/gen-tour/tour_scene.hpp"

namespace mode13::tour {

namespace {

struct Building {
  int x;
  int width;
  int top;      // first row of the roof
  int lit_pct;  // share of lit windows
  bool cool;    // lit mostly in the cool colour
  int antenna;  // rows of antenna above the roof, 0 for none
};

// The near row, left to right; the tower and the sign stand on their own.
constexpr std::array<Building, 11> kNear = {{
    {0, 22, 100, 40, false, 0},
    {20, 16, 84, 55, true, 9},
    {37, 26, 108, 35, false, 0},
    {62, 20, 92, 50, false, 6},
    {83, 25, 96, 45, true, 12},
    {109, 36, 104, 50, false, 0},
    {146, 56, 82, 45, false, 0},  // carries the sign
    {203, 20, 106, 55, true, 0},
    {248, 18, 94, 45, false, 5},
    {267, 30, 84, 50, true, 10},
    {298, 22, 102, 35, false, 0},
}};
constexpr const Building& kSignBuilding = kNear[6];

constexpr int kTowerX = 225, kTowerWidth = 21, kTowerTop = 44;
constexpr int kCrownTop = 28, kSpireTop = 12;
constexpr int kSignX = kSignBuilding.x + 4, kSignY = 60;
constexpr char kSignText[] = "MODE13";

constexpr int kFace = kNearCity.first, kSide = kNearCity.first + 1;
constexpr int kWarm = kNearCity.first + 2, kCool = kNearCity.first + 3;
constexpr int kDark = kNearCity.first + 4, kRoof = kNearCity.first + 5;

void draw_far_skyline(Scene& s) {
  art::XorShift32 rng(4242);
  for (int x = 0; x < kScreenWidth;) {
    const int width = rng.between(8, 20);
    const int top = rng.between(92, 120);
    for (int y = top; y < kHorizonRow; ++y) {
      for (int dx = 0; dx < width; ++dx) {
        const int px = x + dx;
        const bool window = dx % 4 >= 1 && dx % 4 <= 2 && dx < width - 1 && (y - top) % 5 >= 2 &&
                            (y - top) % 5 <= 3 && art::hash2(px / 4, (y - top) / 5, 99) % 100 < 22;
        s.put(px, y, window ? kFarCity.first + 1 : kFarCity.first,
              window ? Layer::kWindow : Layer::kCity);
      }
    }
    x += width;
  }
}

int window_colour(const Building& b, int column, int row) {
  const std::uint32_t h = art::hash2(b.x + column * 7, row, 517);
  if (static_cast<int>(h % 100) >= b.lit_pct) return kDark;
  const bool other = (h >> 8) % 100 < 20;
  return b.cool != other ? kCool : kWarm;
}

// A block with a darker right side, a lit roof edge and a grid of windows 3 pixels wide and 3
// rows high.
void draw_block(Scene& s, const Building& b, int bottom) {
  constexpr int kSideWidth = 3;
  for (int y = b.top; y < bottom; ++y) {
    for (int dx = 0; dx < b.width; ++dx) {
      const int x = b.x + dx;
      int colour = dx >= b.width - kSideWidth ? kSide : kFace;
      Layer what = Layer::kCity;
      if (y == b.top) colour = kRoof;
      const int wy = y - b.top - 4, wx = dx - 2;
      if (wy >= 0 && wy % 6 < 3 && wx >= 0 && wx % 5 < 3 && dx < b.width - kSideWidth - 1 &&
          y < kHorizonRow - 3) {
        colour = window_colour(b, wx / 5, wy / 6);
        if (colour != kDark) what = Layer::kWindow;
      }
      s.put(x, y, colour, what);
    }
  }
}

void draw_beacon(Scene& s, int x, int y, int which) {
  s.put(x, y, kBeacons.first + which % kBeacons.count, Layer::kNeon);
}

void draw_near_row(Scene& s) {
  int which = 0;
  for (const Building& b : kNear) {
    draw_block(s, b, kHorizonRow);
    if (b.antenna > 0) {
      const int ax = b.x + b.width / 2;
      for (int y = b.top - b.antenna; y < b.top; ++y) s.put(ax, y, kSide, Layer::kCity);
      draw_beacon(s, ax, b.top - b.antenna - 1, which++);
    }
  }
}

int tower_neon(int y) {
  return kTowerNeon.first + (kTowerNeon.count - 1 - (y / 2) % kTowerNeon.count);
}

// The tower: a tall block, a crown that narrows to a spire, neon along both edges and round
// the crown, a beacon on the tip.
void draw_tower(Scene& s) {
  const Building body{kTowerX, kTowerWidth, kTowerTop, 45, true, 0};
  draw_block(s, body, kHorizonRow);
  const int centre2 = 2 * kTowerX + kTowerWidth - 1;  // twice the middle column
  for (int y = kSpireTop; y < kTowerTop; ++y) {
    // Half the width at row y, in half pixels: 1 at the spire, the body's at the crown's foot.
    const int half2 =
        y < kCrownTop ? 2 : 2 + (kTowerWidth - 2) * (y - kCrownTop) / (kTowerTop - kCrownTop);
    const int left = (centre2 - half2) / 2, right = (centre2 + half2) / 2;
    for (int x = left; x <= right; ++x) {
      const bool edge = x == left || x == right;
      s.put(x, y, edge ? tower_neon(y) : kFace, edge ? Layer::kNeon : Layer::kCity);
    }
  }
  for (int y = kTowerTop; y < kHorizonRow; ++y) {
    s.put(kTowerX, y, tower_neon(y), Layer::kNeon);
    s.put(kTowerX + kTowerWidth - 1, y, tower_neon(y), Layer::kNeon);
  }
  for (int x = kTowerX; x < kTowerX + kTowerWidth; ++x)
    s.put(x, kTowerTop, tower_neon(kTowerTop), Layer::kNeon);
  draw_beacon(s, (centre2 + 1) / 2, kSpireTop - 1, 2);
  draw_beacon(s, (centre2 - 1) / 2, kSpireTop - 1, 2);
}

// The sign: its letters in the running colours, a two-step halo round them and two posts.
void draw_sign(Scene& s) {
  const FontGlyphs font = display_font();
  constexpr int kLetters = sizeof kSignText - 1;
  constexpr int kWidth = kLetters * 8, kHeight = kFontHeight;
  const auto lit = [&](int sx, int sy) {
    if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) return false;
    const auto c = static_cast<std::uint8_t>(kSignText[sx / 8]);
    return (font[std::size_t{c} * kFontHeight + static_cast<std::size_t>(sy)] &
            (0x80 >> (sx % 8))) != 0;
  };
  for (int x = kSignX + 10; x < kSignX + kWidth - 8; x += 26) {
    for (int y = kSignY + kHeight; y < kSignBuilding.top; ++y) s.put(x, y, kSide, Layer::kCity);
  }
  for (int sy = -2; sy < kHeight + 2; ++sy) {
    for (int sx = -2; sx < kWidth + 2; ++sx) {
      const int x = kSignX + sx, y = kSignY + sy;
      if (lit(sx, sy)) {
        s.put(x, y, kSign.first + (sx / 2) % kSign.count, Layer::kNeon);
        continue;
      }
      int nearest = 3;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          if (!lit(sx + dx, sy + dy)) continue;
          const int d = std::max(std::abs(dx), std::abs(dy));
          if (d < nearest) nearest = d;
        }
      }
      if (nearest <= 2) s.put(x, y, kSignGlow.first + nearest - 1, Layer::kNeon);
    }
  }
}

}  // namespace

void draw_city(Scene& scene) {
  draw_far_skyline(scene);
  draw_near_row(scene);
  draw_tower(scene);
  draw_sign(scene);
}

}  // namespace mode13::tour
