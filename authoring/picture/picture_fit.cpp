/*
 * Scales an image onto the 320x200 screen while its rows come in one at a time, so that the fitter
 * never holds the whole source. plan_fit chooses the part to use and where it goes; Fitter::begin
 * turns that plan into weights for both axes, row adds each source row to the screen's
 * linear-light sums, and finish fills the bare border and gives up the result. least_size, where
 * it is used, comes before begin.
 */
#include "authoring/picture/picture_fit.hpp"

#include <algorithm>

#include "authoring/picture/colour_space.hpp"

namespace mode13::authoring {

namespace {

// n / d rounded to the nearest integer, halves up; n, d > 0.
std::int64_t rounded(std::int64_t n, std::int64_t d) {
  return (2 * n + d) / (2 * d);
}

// Where a span of `part` within `whole` starts, as `focus` places it along one direction.
int placed(int whole, int part, Focus focus, Focus start, Focus end) {
  // A focus that names the other direction matches neither end, and the span is centred.
  if (focus == start) return 0;
  if (focus == end) return whole - part;
  return (whole - part) / 2;
}

constexpr std::array<float, 256> alpha_levels() {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(i) / 255.0f;
  return t;
}
constexpr std::array<float, 256> kAlpha = alpha_levels();

}  // namespace

FitPlan plan_fit(int width, int height, Fit fit, Focus focus) {
  FitPlan p;
  p.crop_w = width;
  p.crop_h = height;
  // By the 4:3 rule below, 320x200 counts as wide (960 > 800) and cover would cut it to 267
  // columns; an image of the screen's own size is left whole instead.
  if (width == kScreenWidth && height == kScreenHeight) return p;
  const std::int64_t w = width, h = height;
  // The screen is 4:3: an image wider than that has w x 3 > h x 4.
  const bool wider = w * 3 > h * 4;
  if (fit == Fit::cover) {
    if (wider) {
      // 1920x1080 keeps rounded(4320, 3) = 1440 columns, which start at 240 when centred.
      p.crop_w = static_cast<int>(std::clamp<std::int64_t>(rounded(h * 4, 3), 1, w));
      p.crop_x = placed(width, p.crop_w, focus, Focus::left, Focus::right);
    } else {
      p.crop_h = static_cast<int>(std::clamp<std::int64_t>(rounded(w * 3, 4), 1, h));
      p.crop_y = placed(height, p.crop_h, focus, Focus::top, Focus::bottom);
    }
  } else if (fit == Fit::contain) {
    if (wider) {
      // 1920x1080 becomes 150 rows, starting at row 25 when centred. The products are formed in 64
      // bits, and the clamp leaves a very flat image at least one row.
      p.dest_h = static_cast<int>(
          std::clamp<std::int64_t>(rounded(kScreenHeight * h * 4, w * 3), 1, kScreenHeight));
      p.dest_y = placed(kScreenHeight, p.dest_h, focus, Focus::top, Focus::bottom);
    } else {
      p.dest_w = static_cast<int>(
          std::clamp<std::int64_t>(rounded(kScreenWidth * w * 3, h * 4), 1, kScreenWidth));
      p.dest_x = placed(kScreenWidth, p.dest_w, focus, Focus::left, Focus::right);
    }
  }
  return p;
}

// Lists, for each source pixel, the screen pixels it touches and how much of each it fills. The
// weights that reach one screen pixel add up to 1, so the sums need no division later. With 3
// source pixels on 2 screen pixels, source pixel 1 covers [2, 4) and gives 1/3 to each; source
// pixel 0 gives 2/3 to the first.
void Fitter::Axis::build(int crop_start_, int crop_count_, int dest_start_, int dest_count) {
  crop_start = crop_start_;
  crop_count = crop_count_;
  dest_start = dest_start_;
  // The extra element lets first[u + 1] end the list of the last pixel too.
  first.assign(static_cast<std::size_t>(crop_count) + 1, 0);
  shares.clear();
  // Source pixel u covers [u x dest_count, (u + 1) x dest_count), screen pixel i covers
  // [i x crop_count, (i + 1) x crop_count), both in units of 1 / (crop_count x dest_count) of the
  // span: the overlaps are whole numbers.
  const std::int64_t dc = dest_count, cc = crop_count;
  for (std::int64_t u = 0; u < cc; ++u) {
    first[u] = static_cast<int>(shares.size());
    const std::int64_t begin = u * dc, end = begin + dc;
    for (std::int64_t i = begin / cc; i < dc && i * cc < end; ++i) {
      const std::int64_t overlap = std::min(end, (i + 1) * cc) - std::max(begin, i * cc);
      if (overlap > 0)
        shares.push_back(
            {static_cast<int>(i), static_cast<float>(overlap) / static_cast<float>(crop_count)});
    }
  }
  first[cc] = static_cast<int>(shares.size());
}

// Finds the smallest stored size that still has two source pixels per screen pixel on each axis,
// rounded up and never above the full size: a side of 4000, uncropped, onto 320 needs 640.
void Fitter::least_size(const ImageInfo& full, int& width, int& height) {
  out_.full = full;
  const bool transposed = full.orientation >= 5;
  const int upright_w = transposed ? full.height : full.width;
  const int upright_h = transposed ? full.width : full.height;
  const FitPlan p = plan_fit(upright_w, upright_h, options_.fit, options_.focus);
  const auto least = [](int side, int crop, int dest) {
    return static_cast<int>(std::min<std::int64_t>(
        side, (std::int64_t{side} * 2 * dest + crop - 1) / std::max(crop, 1)));
  };
  const int w = least(upright_w, p.crop_w, p.dest_w), h = least(upright_h, p.crop_h, p.dest_h);
  width = transposed ? h : w;
  height = transposed ? w : h;
}

void Fitter::begin(const ImageInfo& info) {
  // A size already recorded by least_size stays, even when the image that arrives here is a
  // reduced one.
  if (out_.full.width == 0) out_.full = info;
  info_ = info;
  // These are Exif orientations: 5 to 8 swap rows and columns. flip_a_ reverses the order along a
  // stored row, flip_b_ the order of the rows.
  const int o = info.orientation;
  transposed_ = o >= 5;
  flip_a_ = transposed_ ? (o == 7 || o == 8) : (o == 2 || o == 3);
  flip_b_ = transposed_ ? (o == 6 || o == 7) : (o == 3 || o == 4);
  out_.upright_w = transposed_ ? info.height : info.width;
  out_.upright_h = transposed_ ? info.width : info.height;
  out_.plan = plan_fit(out_.upright_w, out_.upright_h, options_.fit, options_.focus);
  const FitPlan& p = out_.plan;
  Axis x, y;
  x.build(p.crop_x, p.crop_w, p.dest_x, p.dest_w);
  y.build(p.crop_y, p.crop_h, p.dest_y, p.dest_h);
  // A stored row of a transposed image is an upright column, so the axes change places.
  along_row_ = transposed_ ? std::move(y) : std::move(x);
  across_rows_ = transposed_ ? std::move(x) : std::move(y);
  light_.assign(static_cast<std::size_t>(info.width) * 3, 0);
  row_sum_.assign(static_cast<std::size_t>(transposed_ ? p.dest_h : p.dest_w) * 3, 0);
  out_.linear.assign(kPixelCount * 3, 0);
  const bool identity = out_.upright_w == kScreenWidth && out_.upright_h == kScreenHeight;
  // An image of the screen's size is not resampled, so its exact bytes can be kept as well; an
  // empty srgb means that there are none.
  if (identity) out_.srgb.assign(kPixelCount * 3, 0);
  background_ = {kLinearOf8[options_.background.r], kLinearOf8[options_.background.g],
                 kLinearOf8[options_.background.b]};
  seen_.assign(1024, 0);
}

void Fitter::count_colour(std::uint32_t rgba) {
  // Open addressing over 1024 slots, a colour + 1 in each (0: empty); 256 colours fill a quarter.
  const std::uint32_t key = rgba + 1;
  std::uint32_t slot = (rgba * 2654435761u) >> 22;
  while (seen_[slot] != 0) {
    if (seen_[slot] == key) return;
    slot = (slot + 1) & 1023;
  }
  seen_[slot] = key;
  if (++seen_count_ > kPaletteEntries) counting_ = false;
}

void Fitter::row(int sy, const std::uint8_t* rgba) {
  const int width = info_.width;
  if (counting_)
    for (int sx = 0; sx < width && counting_; ++sx) {
      const std::uint8_t* p = rgba + 4 * sx;
      count_colour(static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
  const int ub = (flip_b_ ? info_.height - 1 - sy : sy) - across_rows_.crop_start;
  if (ub < 0 || ub >= across_rows_.crop_count) return;
  // Holds this one row scaled along its length; the last loop spreads it over the screen lines it
  // touches.
  std::fill(row_sum_.begin(), row_sum_.end(), 0.0f);
  for (int sx = 0; sx < width; ++sx) {
    const int ua = (flip_a_ ? width - 1 - sx : sx) - along_row_.crop_start;
    if (ua < 0 || ua >= along_row_.crop_count) continue;
    const std::uint8_t* p = rgba + 4 * sx;
    std::array<float, 3> c = {kLinearOf8[p[0]], kLinearOf8[p[1]], kLinearOf8[p[2]]};
    if (p[3] != 255) {
      // Mixed in linear light: alpha 128 takes 128/255 of the pixel and 127/255 of the background.
      const float a = kAlpha[p[3]], rest = kAlpha[255 - p[3]];
      for (int k = 0; k < 3; ++k) c[k] = c[k] * a + background_[k] * rest;
      // A blended pixel no longer has the file's bytes, so the exact copy is given up as a whole,
      // and the test below stays false from here on.
      out_.srgb.clear();
    }
    if (!out_.srgb.empty()) {
      const int ux = transposed_ ? ub : ua, uy = transposed_ ? ua : ub;
      std::copy_n(p, 3, out_.srgb.begin() + (uy * kScreenWidth + ux) * 3);
    }
    for (int s = along_row_.first[ua]; s < along_row_.first[ua + 1]; ++s) {
      const Share share = along_row_.shares[s];
      float* sum = row_sum_.data() + share.dest * 3;
      for (int k = 0; k < 3; ++k) sum[k] += share.weight * c[k];
    }
  }
  const int along_count = static_cast<int>(row_sum_.size() / 3);
  // These are running sums, so the order of the rows does not matter, but each must come just
  // once.
  for (int s = across_rows_.first[ub]; s < across_rows_.first[ub + 1]; ++s) {
    const Share share = across_rows_.shares[s];
    for (int a = 0; a < along_count; ++a) {
      const int x = (transposed_ ? share.dest : a) +
                    (transposed_ ? across_rows_.dest_start : along_row_.dest_start);
      const int y = (transposed_ ? a : share.dest) +
                    (transposed_ ? along_row_.dest_start : across_rows_.dest_start);
      float* out = out_.linear.data() + (y * kScreenWidth + x) * 3;
      for (int k = 0; k < 3; ++k) out[k] += share.weight * row_sum_[a * 3 + k];
    }
  }
}

FittedImage Fitter::finish() {
  const FitPlan& p = out_.plan;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      if (x >= p.dest_x && x < p.dest_x + p.dest_w && y >= p.dest_y && y < p.dest_y + p.dest_h)
        continue;
      std::copy(background_.begin(), background_.end(),
                out_.linear.begin() + (y * kScreenWidth + x) * 3);
    }
  out_.few_colours = info_.few_colours || counting_;
  // Moves the result out, so finish can be called only once for an image.
  return std::move(out_);
}

}  // namespace mode13::authoring
