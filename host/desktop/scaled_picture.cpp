#include "host/desktop/scaled_picture.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mode13::host {

namespace {

std::uint32_t* pixel_row(const PixelTarget& t, int y) {
  return reinterpret_cast<std::uint32_t*>(t.pixels + static_cast<std::size_t>(y) * t.pitch);
}

// Finding the first and the last pixel of a row that differ: 64 pixels at a time through
// `maybe`, a mask of those among them that may differ (a superset: every pixel that does), then
// through `exact` at the pixels of the mask.
constexpr int kChunk = 64;

// Of 64 pixels, bit i for pixel i: it differs from what is shown, or (with kRange) its index
// lies in [base, base + span].
#if defined(__SSE2__)
template <bool kRange>
std::uint64_t chunk_mask(const std::uint8_t* now, const std::uint8_t* before, std::uint8_t base,
                         std::uint8_t span) {
  const __m128i b = _mm_set1_epi8(static_cast<char>(base));
  const __m128i s = _mm_set1_epi8(static_cast<char>(span));
  std::uint64_t mask = 0;
  for (int i = 0; i < kChunk; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + i));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + i));
    // Equal bytes give 0xFF; in range: v - base, unsigned, no more than span.
    __m128i same = _mm_cmpeq_epi8(v, w);
    if constexpr (kRange) {
      const __m128i d = _mm_sub_epi8(v, b);
      same = _mm_andnot_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, s), d), same);
    }
    const auto kept = static_cast<std::uint16_t>(_mm_movemask_epi8(same));
    mask |= std::uint64_t{static_cast<std::uint16_t>(~kept)} << i;
  }
  return mask;
}
#else
template <bool kRange>
std::uint64_t chunk_mask(const std::uint8_t* now, const std::uint8_t* before, std::uint8_t base,
                         std::uint8_t span) {
  std::uint64_t mask = 0;
  for (int i = 0; i < kChunk; ++i) {
    bool differs = now[i] != before[i];
    if constexpr (kRange) differs = differs || static_cast<std::uint8_t>(now[i] - base) <= span;
    mask |= std::uint64_t{differs} << i;
  }
  return mask;
}
#endif

template <typename Maybe, typename Exact>
int first_differing(int n, Maybe maybe, Exact exact) {
  int x = 0;
  for (; x + kChunk <= n; x += kChunk)
    for (std::uint64_t m = maybe(x); m != 0; m &= m - 1)
      if (const int i = x + std::countr_zero(m); exact(i)) return i;
  for (; x < n; ++x)
    if (exact(x)) return x;
  return n;
}

template <typename Maybe, typename Exact>
int last_differing(int first, int n, Maybe maybe, Exact exact) {
  int x = n;
  for (--x; x >= first && (x + 1) % kChunk != 0; --x)  // the part of a chunk at the end
    if (exact(x)) return x;
  for (; x - kChunk + 1 >= first; x -= kChunk)
    for (std::uint64_t m = maybe(x - kChunk + 1); m != 0;) {
      const int top = 63 - std::countl_zero(m);
      if (exact(x - kChunk + 1 + top)) return x - kChunk + 1 + top;
      m &= ~(std::uint64_t{1} << top);
    }
  for (; x > first; --x)
    if (exact(x)) return x;
  return first;
}

// Source pixels each `kFactor` target pixels wide (the picture a whole number of times as wide
// as the image, as at 1280 and 1600 for 320): a fixed run per pixel, which the compiler turns
// into wide stores.
template <int kFactor>
void expand(std::uint32_t* to, const std::uint8_t* row, int n, const std::uint32_t* colours) {
  for (int i = 0; i < n; ++i, to += kFactor) {
    const std::uint32_t c = colours[row[i]];
    for (int k = 0; k < kFactor; ++k) to[k] = c;
  }
}

}  // namespace

Area bounding_box(const Area& a, const Area& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Area fit_4_3(int w, int h) {
  // Full width is tried first, then full height. For 1920x1080 the height would be 1440, so it
  // becomes 1080 with a width of 1440, and the picture starts at x = (1920 - 1440) / 2 = 240.
  int pw = w, ph = w * 3 / 4;
  if (ph > h) ph = h, pw = h * 4 / 3;
  return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

bool ScaledPicture::lay_out(const pc::IndexedImage& image, const PixelTarget& target,
                            Area picture) {
  // The target's comparison includes its pixel pointer, pitch and format, so a buffer that moved
  // counts as a new layout and gets drawn in full.
  if (layout_.target == target && layout_.picture == picture && layout_.source_w == image.width &&
      layout_.source_h == image.height)
    return false;
  layout_.target = target;
  layout_.picture = picture;
  layout_.source_w = image.width;
  layout_.source_h = image.height;
  // Picture column x shows source column x * source_w / picture.w, row y likewise: source
  // column sx starts at the first x for which that is sx.
  const auto starts = [](int source, int shown, std::vector<int>& start) {
    start.resize(static_cast<std::size_t>(source) + 1);
    // This is s * shown / source rounded up. With 320 columns shown in 800, column 1 starts at 3,
    // because picture column 2 still gives 2 * 320 / 800 = 0. The extra entry at s = source equals
    // `shown` and closes the last column.
    for (int s = 0; s <= source; ++s)
      start[s] = static_cast<int>((static_cast<std::int64_t>(s) * shown + source - 1) / source);
  };
  starts(image.width, picture.w, layout_.column_start);
  starts(image.height, picture.h, layout_.row_start);
  return true;
}

void ScaledPicture::set_colours(const pc::IndexedImage& image) {
  const PixelFormat32& f = layout_.target.format;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* c = &image.palette[static_cast<std::size_t>(i) * 3];
    colours_[i] = std::uint32_t{c[0]} << f.red_shift | std::uint32_t{c[1]} << f.green_shift |
                  std::uint32_t{c[2]} << f.blue_shift | f.opaque;
  }
  // A low end above the high end stands for "no colour changed"; changed_span() tests for exactly
  // that.
  changed_low_ = 256;
  changed_high_ = -1;
  int changed = 0;
  for (int i = 0; i < 256; ++i) {
    colour_changed_[i] = colours_[i] != shown_colours_[i];
    if (!colour_changed_[i]) continue;
    changed_low_ = std::min(changed_low_, i);
    changed_high_ = i;
    ++changed;
  }
  // Palette cycling and fades change one range of colours: then a test of the range is exact.
  changed_range_only_ = changed == changed_high_ - changed_low_ + 1;
}

int ScaledPicture::changed_span(const std::uint8_t* now, const std::uint8_t* before, int n,
                                int& last) const {
  const auto base = static_cast<std::uint8_t>(changed_low_);
  const auto span = static_cast<std::uint8_t>(changed_high_ - changed_low_);
  const auto in_range = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v - base) <= span; };
  const auto find = [&](auto maybe, auto exact) {
    const int first = first_differing(n, maybe, exact);
    last = first < n ? last_differing(first, n, maybe, exact) : -1;
    return first;
  };
  if (changed_high_ < changed_low_) {
    // No colour changed: only the indices tell.
    return find([&](int x) { return chunk_mask<false>(now + x, before + x, base, span); },
                [&](int x) { return now[x] != before[x]; });
  }
  const auto maybe = [&](int x) { return chunk_mask<true>(now + x, before + x, base, span); };
  if (changed_range_only_)
    return find(maybe, [&](int x) { return now[x] != before[x] || in_range(now[x]); });
  return find(maybe, [&](int x) { return now[x] != before[x] || colour_changed_[now[x]]; });
}

void ScaledPicture::clear_around_picture() {
  const PixelTarget& t = layout_.target;
  const Area& p = layout_.picture;
  // The opaque bits alone, with all components zero, are black. Only the border is filled, as
  // draw() goes on to draw every source row over the rest.
  for (int y = 0; y < t.height; ++y) {
    std::uint32_t* row = pixel_row(t, y);
    if (y < p.y || y >= p.y + p.h) {
      std::fill_n(row, t.width, layout_.target.format.opaque);
      continue;
    }
    std::fill_n(row, p.x, t.format.opaque);
    std::fill(row + p.x + p.w, row + t.width, t.format.opaque);
  }
}

Area ScaledPicture::draw_span(const std::uint8_t* row, int sy, int first, int last) {
  const Layout& l = layout_;
  const int y0 = l.row_start[sy], y1 = l.row_start[sy + 1];
  const int x0 = l.column_start[first], x1 = l.column_start[last + 1];
  if (y1 <= y0 || x1 <= x0) return {};
  std::uint32_t* top = pixel_row(l.target, l.picture.y + y0) + l.picture.x;
  const int n = last - first + 1;
  switch (l.picture.w % l.source_w == 0 ? l.picture.w / l.source_w : 0) {
    case 2:
      expand<2>(top + x0, row + first, n, colours_.data());
      break;
    case 3:
      expand<3>(top + x0, row + first, n, colours_.data());
      break;
    case 4:
      expand<4>(top + x0, row + first, n, colours_.data());
      break;
    case 5:
      expand<5>(top + x0, row + first, n, colours_.data());
      break;
    case 6:
      expand<6>(top + x0, row + first, n, colours_.data());
      break;
    default:
      for (int sx = first; sx <= last; ++sx)
        std::fill(top + l.column_start[sx], top + l.column_start[sx + 1], colours_[row[sx]]);
  }
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
  for (int y = y0 + 1; y < y1; ++y)
    std::memcpy(pixel_row(l.target, l.picture.y + y) + l.picture.x + x0, top + x0, bytes);
  return {l.picture.x + x0, l.picture.y + y0, x1 - x0, y1 - y0};
}

void ScaledPicture::draw(const pc::IndexedImage& image, const PixelTarget& target, Area picture,
                         std::vector<Area>& changed) {
  // The layout comes first because set_colours() reads the pixel format from it.
  const bool relaid = lay_out(image, target, picture);
  set_colours(image);
  const std::size_t n = image.pixels.size();
  const bool full = full_ || relaid || shown_.size() != n;
  if (full) {
    clear_around_picture();
    changed.push_back({0, 0, target.width, target.height});
  }
  const int w = image.width;
  Area run;  // consecutive rows drawn, as one area
  for (int sy = 0; sy < image.height; ++sy) {
    const std::uint8_t* now = &image.pixels[static_cast<std::size_t>(sy) * w];
    if (full) {
      draw_span(now, sy, 0, w - 1);
      continue;
    }
    const std::uint8_t* before = &shown_[static_cast<std::size_t>(sy) * w];
    int last = -1;
    const int first = changed_span(now, before, w, last);
    const Area drawn = first <= last ? draw_span(now, sy, first, last) : Area{};
    // A row that changed but has no target row of its own neither extends nor ends the run. Only
    // an unchanged row ends it, so that areas do not cover rows that need no update.
    if (drawn.w > 0) {
      run = run.w > 0 ? bounding_box(run, drawn) : drawn;
    } else if (first > last && run.w > 0) {
      changed.push_back(run);
      run = {};
    }
  }
  if (run.w > 0) changed.push_back(run);
  // Stored only after the loop, which still compares against the old indices. Indices and colours
  // must be kept together, since a pixel's look depends on both.
  shown_.assign(image.pixels.begin(), image.pixels.end());
  shown_colours_ = colours_;
  full_ = false;
}

}  // namespace mode13::host
