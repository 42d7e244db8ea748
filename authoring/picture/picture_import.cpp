/*
 * Turns an image file's bytes into a screen-sized Picture with a report of what was done.
 * import_picture recognises the format, works out which palette entries are open to the picture,
 * and then either keeps the file's own indices or obtains a FittedImage, from the decoder through
 * Fitter or from the indexed file itself. make_picture gives that image its palette and pixel
 * entries. The Entries worked out at the start steer every later step, so palette entries that are
 * reserved, coloured by the author, or rotated by a cycle range are kept out of the picture's own
 * colours.
 */
#include "authoring/picture/picture_import.hpp"

#include <algorithm>
#include <bitset>
#include <tuple>

#include "authoring/picture/colour_space.hpp"
#include "authoring/picture/palette_builder.hpp"
#include "authoring/picture/palette_ranges.hpp"
#include "authoring/picture/picture_dither.hpp"
#include "authoring/picture/picture_file.hpp"
#include "authoring/picture/picture_fit.hpp"
#include "authoring/picture/picture_format.hpp"
#include "io/palette_levels.hpp"

namespace mode13::authoring {

namespace {

// A pixel that already has its entry, for choose_entries.
constexpr std::uint8_t kChosen = 0xFF;

// Which entries the picture may use, after the reserved ones and the ranges.
struct Entries {
  std::bitset<kPaletteEntries> given;    // reserved or given a colour by the author
  std::bitset<kPaletteEntries> kept;     // those and the ones the show's cycling rotates
  std::bitset<kPaletteEntries> cycling;  // the [[picture.cycle]] ranges'
  std::vector<std::uint8_t> free;        // the rest, ascending, as many as the picture may use
};

// Ranges are clamped to the palette because bitset::set throws on an index outside it. The order
// matters: `free` is what remains once `kept` and `cycling` are complete.
Entries entries_of(const PictureOptions& options) {
  Entries e;
  e.given = options.reserved;
  for (const PaletteRange& r : options.colour_ranges)
    for (int i = std::max(r.first, 0); i <= std::min(r.last, kPaletteEntries - 1); ++i)
      e.given.set(i);
  e.kept = e.given | options.cycled;
  for (const CycleRange& c : options.cycles)
    for (int i = std::max(c.range.first, 0); i <= std::min(c.range.last, kPaletteEntries - 1); ++i)
      e.cycling.set(i);
  for (int i = 0; i < kPaletteEntries; ++i)
    if (!e.kept[i] && !e.cycling[i]) e.free.push_back(static_cast<std::uint8_t>(i));
  // A colour limit keeps the lowest free entries: with 0-15 reserved and a limit of 64, the
  // picture gets 16-79. A negative limit is taken as 0, since converted to size_t it would ask for
  // an enormous vector.
  if (options.colours && *options.colours < static_cast<int>(e.free.size()))
    e.free.resize(static_cast<std::size_t>(std::max(*options.colours, 0)));
  return e;
}

// The palette is flat, three 6-bit levels to an entry: entry 16 occupies bytes 48-50.
void set_entry(Picture& p, int entry, Rgb6 c) {
  p.palette[3 * entry] = c.r;
  p.palette[3 * entry + 1] = c.g;
  p.palette[3 * entry + 2] = c.b;
}

// Runs on both paths. For a picture taken as it is, it overwrites the file's colours in these
// entries, which changes no pixel because fits_as_it_is has refused any picture that uses them.
void lay_colour_ranges(const PictureOptions& options, Picture& p) {
  for (const PaletteRange& r : options.colour_ranges) {
    const std::vector<Rgb6> colours = range_colours(r);
    for (std::size_t i = 0; i < colours.size(); ++i)
      if (r.first + static_cast<int>(i) < kPaletteEntries)
        set_entry(p, r.first + static_cast<int>(i), colours[i]);
  }
}

// Counts distinct entries that occur in the pixels, not palette entries that merely hold a colour.
int entries_used(const Picture& p, const std::bitset<kPaletteEntries>& among) {
  std::bitset<kPaletteEntries> used;
  for (const std::uint8_t v : p.pixels) used.set(v);
  return static_cast<int>((used & among).count());
}

// The picture taken as it is, when the options leave it every entry it uses.
bool fits_as_it_is(const PictureFile& file, const Entries& e, const PictureOptions& options) {
  std::bitset<kPaletteEntries> used;
  for (const std::uint8_t v : file.picture.pixels) used.set(v);
  // Tests `given` and not `kept`: a picture taken as it is may use entries that the show's cycling
  // rotates.
  if ((used & (e.given | e.cycling)).any()) return false;
  return !options.colours || static_cast<int>(used.count()) <= *options.colours;
}

// A picture taken as it is, as the fit would give it: for an image whose entries must move.
FittedImage fitted_from(const PictureFile& file, ImageFormat format) {
  // Both the 8-bit and the linear colours are filled. A non-empty srgb makes make_picture read its
  // levels from there instead of converting back from light, and a filled `linear` tells
  // import_picture that there is nothing left to decode.
  FittedImage f;
  f.full.format = format;
  f.full.width = f.upright_w = kScreenWidth;
  f.full.height = f.upright_h = kScreenHeight;
  f.plan = plan_fit(kScreenWidth, kScreenHeight, Fit::cover, Focus::centre);
  // Makes the automatic dither come out as none should a palette have to be built.
  f.few_colours = true;
  f.srgb.resize(kPixelCount * 3);
  f.linear.resize(kPixelCount * 3);
  for (std::size_t i = 0; i < kPixelCount; ++i)
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t v = io::level_6_to_8(file.picture.palette[3 * file.picture.pixels[i] + k]);
      f.srgb[3 * i + k] = v;
      f.linear[3 * i + k] = kLinearOf8[v];
    }
  return f;
}

// The fitted image made a picture: its palette and its pixels' entries.
void make_picture(const FittedImage& image, const PictureOptions& options, const Entries& e,
                  ImportedPicture& out) {
  Picture& p = out.picture;
  PictureReport& report = out.report;
  // Entries that nothing sets later stay black, so the fill must come before the colour ranges are
  // laid.
  p.palette.fill(0);
  lay_colour_ranges(options, p);

  std::vector<Lab> labs(kPixelCount);
  for (std::size_t i = 0; i < kPixelCount; ++i)
    labs[i] =
        oklab_of_linear(image.linear[3 * i], image.linear[3 * i + 1], image.linear[3 * i + 2]);

  // Sets of entries: 0 the picture's own, 1 + c the cycle range c's.
  std::vector<EntrySet> sets(1);
  std::vector<std::vector<Lab>> gradients;
  // entries[i] and colours[i] of a set describe the same palette entry and must be pushed
  // together. The gradient holds the same colours in Oklab, for matching the pixels below.
  for (const CycleRange& c : options.cycles) {
    EntrySet set;
    std::vector<Lab> gradient;
    const std::vector<Rgb6> colours = range_colours(c.range);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const int entry = c.range.first + static_cast<int>(i);
      set_entry(p, entry, colours[i]);
      set.entries.push_back(static_cast<std::uint8_t>(entry));
      set.colours.push_back(colours[i]);
      gradient.push_back(oklab_of(colours[i]));
    }
    gradients.push_back(std::move(gradient));
    sets.push_back(std::move(set));
  }
  std::vector<std::uint8_t> set_of(kPixelCount, 0);
  for (std::size_t i = 0; i < kPixelCount && !gradients.empty(); ++i)
    for (std::size_t c = 0; c < gradients.size(); ++c) {
      // The setting is in hundredths and the distance comes squared, so a match of 8 becomes 0.08
      // and is compared as 0.0064.
      const float match = static_cast<float>(options.cycles[c].match) / 100.0f;
      if (distance2_to_gradient(labs[i], gradients[c]) <= match * match) {
        set_of[i] = static_cast<std::uint8_t>(1 + c);
        // The first range that matches takes the pixel, even if a later one lies nearer, so the
        // order of options.cycles matters.
        break;
      }
    }

  // The picture's own pixels: numbered when their DAC colours are few enough.
  std::vector<std::int32_t> number_of(1 << 18, -1);
  // numbered[n] is the colour that will go into e.free[n]; number_of maps a packed colour to that
  // n, or to -1 while it is unseen.
  std::vector<Rgb6> numbered;
  bool few = true;
  for (std::size_t i = 0; i < kPixelCount && few; ++i) {
    if (set_of[i] != 0) continue;
    std::array<std::uint8_t, 3> level{};
    for (int k = 0; k < 3; ++k)
      level[k] = io::level_8_to_6(image.srgb.empty() ? srgb8_of_linear(image.linear[3 * i + k])
                                                     : image.srgb[3 * i + k]);
    // Three 6-bit levels pack into 18 bits, hence the table of 1 << 18: levels 63, 0, 1 give
    // 258048 + 0 + 1 = 258049.
    const std::size_t key = std::size_t{level[0]} << 12 | level[1] << 6 | level[2];
    if (number_of[key] < 0) {
      // A new colour with every free entry already given out ends the numbering: with 240 free
      // entries, that is the 241st distinct colour. Colours already numbered never reach this
      // test.
      if (numbered.size() == e.free.size()) {
        few = false;
        break;
      }
      number_of[key] = static_cast<std::int32_t>(numbered.size());
      numbered.push_back({level[0], level[1], level[2]});
    }
    p.pixels[i] = e.free[static_cast<std::size_t>(number_of[key])];
    // Marks the pixel as settled, so that a later choose_entries leaves it alone.
    set_of[i] = kChosen;
  }
  DitherKind dither = options.dither;
  // The palette is written only now, because an abandoned numbering must leave no colours behind.
  if (few) {
    for (std::size_t k = 0; k < numbered.size(); ++k) set_entry(p, e.free[k], numbered[k]);
    report.way = PictureReport::Way::numbered;
    if (dither == DitherKind::automatic) dither = DitherKind::none;
  } else {
    // The numbering stopped part-way, so the pixels it had settled return to set 0 and choose
    // again from the built palette. Those of the cycle ranges keep their sets.
    std::replace(set_of.begin(), set_of.end(), kChosen, std::uint8_t{0});
    // Pixels claimed by a cycle range are left out, so they draw no palette entries towards their
    // colours. The list can't be empty: it was a pixel of set 0 that ended the numbering.
    std::vector<Lab> own;
    for (std::size_t i = 0; i < kPixelCount; ++i)
      if (set_of[i] == 0) own.push_back(labs[i]);
    std::vector<Rgb6> palette =
        build_palette(distinct_colours(own), static_cast<int>(e.free.size()));
    // Darkest first: entry 0, when it is the picture's, is what the screen shows once the picture
    // is cleared.
    std::vector<std::pair<Lab, Rgb6>> by_lightness;
    for (const Rgb6& c : palette) by_lightness.push_back({oklab_of(c), c});
    // Equal lightness is settled by the levels themselves: std::sort doesn't keep the order of
    // equal elements, and the same image must give the same bytes everywhere.
    std::sort(by_lightness.begin(), by_lightness.end(), [](const auto& x, const auto& y) {
      if (x.first.l != y.first.l) return x.first.l < y.first.l;
      return std::tie(x.second.r, x.second.g, x.second.b) <
             std::tie(y.second.r, y.second.g, y.second.b);
    });
    // Relies on the palette having no more colours than were asked for, since k also indexes
    // e.free.
    for (std::size_t k = 0; k < by_lightness.size(); ++k) {
      set_entry(p, e.free[k], by_lightness[k].second);
      sets[0].entries.push_back(e.free[k]);
      sets[0].colours.push_back(by_lightness[k].second);
    }
    report.way = PictureReport::Way::built;
    if (dither == DitherKind::automatic)
      dither = image.few_colours ? DitherKind::none : DitherKind::diffusion;
  }
  // Skipped when numbering settled every pixel. With few colours and cycle ranges, only the
  // ranges' pixels are still to be chosen, and they go without dither; sets[0] is then empty, but
  // no pixel refers to it.
  if (!few || !gradients.empty())
    choose_entries(labs, image.linear, set_of, sets, few ? DitherKind::none : dither,
                   options.dither_strength, p.pixels);
  report.dither = few ? DitherKind::none : dither;
}

}  // namespace

// Each early return gives false. Checks that need no decoding come first, so an unknown format or
// a full palette costs little.
bool import_picture(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    const PictureOptions& options, ImportedPicture& out, Diagnostics& diagnostics) {
  const std::optional<ImageFormat> format = image_format_of(bytes);
  if (!format) {
    diagnostics.error({shown_name}, "is " + what_the_file_looks_like(bytes),
                      "the picture is a PNG, JPEG, GIF or PCX image");
    return false;
  }
  const Entries e = entries_of(options);
  if (e.free.empty()) {
    diagnostics.error({shown_name}, "no palette entries are left for the picture");
    return false;
  }
  // Cleared first, so a reused `out` carries no figures over from an earlier import.
  PictureReport& report = out.report;
  report = {};
  report.format = *format;
  report.fit = options.fit;
  report.focus = options.focus;
  // Reserved, author-coloured and rotated entries together, each counted once however many of
  // these it is.
  report.reserved = static_cast<int>(e.kept.count());

  FittedImage image;
  {
    PictureFile file;
    // Cycle ranges need the pixels matched to their gradients, which kept indices would bypass, so
    // with any range the file goes through the full conversion.
    const AsIs as_is = options.cycles.empty()
                           ? read_as_is(*format, bytes, shown_name, file, diagnostics)
                           : AsIs::other;
    // No error is added here: read_as_is was given the diagnostics itself.
    if (as_is == AsIs::failed) return false;
    if (as_is == AsIs::taken && fits_as_it_is(file, e, options)) {
      out.picture = file.picture;
      lay_colour_ranges(options, out.picture);
      out.numbered_colours = file.numbered_colours;
      report.way = PictureReport::Way::as_is;
      report.width = kScreenWidth;
      report.height = kScreenHeight;
      std::bitset<kPaletteEntries> all;
      all.set();
      report.colours = entries_used(out.picture, all);
      return true;
    }
    // An indexed picture that uses entries it may not have keeps its colours but is numbered
    // afresh by make_picture.
    if (as_is == AsIs::taken) image = fitted_from(file, *format);
  }
  // Empty unless fitted_from filled it, so this is the route for every file not already read as an
  // indexed picture.
  if (image.linear.empty()) {
    Fitter fitter(options);
    DecodeFailure failure;
    if (!decode_image(*format, bytes, options.limits, fitter, failure)) {
      diagnostics.error({shown_name}, failure.message, failure.note);
      return false;
    }
    image = fitter.finish();
  }
  report.width = image.full.width;
  report.height = image.full.height;
  report.orientation = image.full.orientation;
  const FitPlan& plan = image.plan;
  // plan.cropped() looks only at the offsets, and a crop that keeps the top or left starts at 0;
  // comparing the sizes catches that case too.
  report.cropped = plan.cropped() || plan.crop_w < image.upright_w || plan.crop_h < image.upright_h;
  report.framed = plan.dest_w < kScreenWidth || plan.dest_h < kScreenHeight;
  // Cross-multiplied to compare with 4:3 exactly: 1600x1200 gives 4800 on both sides and counts as
  // unchanged, 1920x1080 gives 5760 against 4320. An image of 320x200 is exempt, as it is taken
  // pixel for pixel.
  report.reshaped = options.fit == Fit::stretch &&
                    !(image.upright_w == kScreenWidth && image.upright_h == kScreenHeight) &&
                    std::int64_t{image.upright_w} * 3 != std::int64_t{image.upright_h} * 4;
  report.scaled = !(image.upright_w == kScreenWidth && image.upright_h == kScreenHeight);
  make_picture(image, options, e, out);
  // `free` and `cycling` share no entry, so the two counts below never count the same one twice.
  std::bitset<kPaletteEntries> own;
  for (const std::uint8_t v : e.free) own.set(v);
  report.colours = entries_used(out.picture, own);
  report.cycling = entries_used(out.picture, e.cycling);
  return true;
}

}  // namespace mode13::authoring
