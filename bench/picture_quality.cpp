// The picture importer measured: its fit and scaling output as a true-colour reference, its
// quantizer's result, any indexed PNG compared with the reference, and the time and memory of a
// whole import. bench/picture_quality.py drives it beside pngquant.
//
//   picture-quality reference IMAGE OUT.png    the fitted 320x200 image, 8-bit sRGB
//   picture-quality quantize REF.png OUT.png COLOURS RESERVED none|ordered|diffusion
//   picture-quality compare REF.png CANDIDATE.png   mean Oklab distance (x100), the same after a
//                                                   blur of 1 pixel (what the eye averages), SSIM;
//                                                   the candidate's colours rounded to the DAC's
//   picture-quality time IMAGE RUNS              median milliseconds of a whole import, peak memory

#include <png.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/picture/colour_space.hpp"
#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/picture_fit.hpp"
#include "authoring/picture/picture_format.hpp"
#include "authoring/picture/picture_import.hpp"
#include "io/palette_levels.hpp"
#include "io/png_writer.hpp"
#include "io/whole_file.hpp"

namespace {

using namespace mode13;
using namespace mode13::authoring;

std::vector<std::uint8_t> read_rgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error(path + ": not a PNG");
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer from it. libpng
  // converts to this format while reading, so an indexed PNG arrives here as plain RGB too.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // The size is tested first, so pixels of a picture with other dimensions are not decoded; the
  // callers index the result as kPixelCount triples.
  if (image.width != kScreenWidth || image.height != kScreenHeight ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    throw std::runtime_error(path + ": not a 320x200 PNG");
  return rgb;
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
  std::string why;
  auto bytes = io::read_whole_file(path, 1u << 30, why);
  if (!bytes) throw std::runtime_error(path + ": " + why);
  return *bytes;
}

// Runs the importer's decoding and fitting with default options and stops before any palette is
// chosen, so the result shows what the quantizer had to work from. The decoder feeds the fitter,
// and finish() then yields linear light, which is encoded as sRGB for the file.
int reference(const std::string& in, const std::string& out) {
  const auto bytes = file_bytes(in);
  const auto format = image_format_of(bytes);
  if (!format) throw std::runtime_error(in + ": no picture format Mode13 reads");
  PictureOptions options;
  Fitter fitter(options);
  DecodeFailure failure;
  const bool ok = decode_image(*format, bytes, options.limits, fitter, failure);
  if (!ok) throw std::runtime_error(in + ": " + failure.message);
  const FittedImage image = fitter.finish();
  std::vector<std::uint8_t> rgb(kPixelCount * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = srgb8_of_linear(image.linear[i]);
  io::write_png_rgb(out, kScreenWidth, kScreenHeight, rgb);
  return 0;
}

int quantize(const std::string& in, const std::string& out, int colours, int reserved,
             const std::string& dither) {
  PictureOptions options;
  options.colours = colours;
  // Reserved entries are taken from the top of the palette downwards: with 2 reserved,
  // kPaletteEntries - 1 and kPaletteEntries - 2.
  for (int i = 0; i < reserved; ++i) options.reserved.set(kPaletteEntries - 1 - i);
  // A word other than none and ordered selects diffusion.
  options.dither = dither == "none"      ? DitherKind::none
                   : dither == "ordered" ? DitherKind::ordered
                                         : DitherKind::diffusion;
  auto picture = std::make_unique<ImportedPicture>();
  Diagnostics diagnostics;
  if (!import_picture(file_bytes(in), in, options, *picture, diagnostics))
    throw std::runtime_error(Diagnostics::one_line(diagnostics.all().front()));
  std::array<std::uint8_t, 768> palette{};
  // The picture's palette holds 6-bit DAC levels, while a PNG palette needs 8-bit ones.
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = io::level_6_to_8(picture->picture.palette[i]);
  io::write_png_indexed(out, kScreenWidth, kScreenHeight, picture->picture.pixels, palette);
  return 0;
}

// A plane blurred with a Gaussian of `sigma`, the edges repeated.
std::vector<double> blurred(const std::vector<double>& plane, double sigma) {
  // The kernel is cut off at three sigmas: sigma 1.5 gives radius 5 and 11 weights, sigma 1 gives
  // radius 3 and 7 weights.
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel(2 * radius + 1);
  double total = 0;
  for (int i = -radius; i <= radius; ++i)
    total += kernel[i + radius] = std::exp(-i * i / (2 * sigma * sigma));
  // The weights must add up to 1, or a flat area would change its brightness and the means in
  // ssim() would be off.
  for (double& k : kernel) k /= total;
  std::vector<double> across(plane.size()), out(plane.size());
  const int w = kScreenWidth, h = kScreenHeight;
  // A Gaussian separates into a pass along the rows and one down the columns. For radius 5 that is
  // 22 products a pixel instead of 121. The second pass must read the finished first one, hence
  // the plane in between.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0;
      for (int i = -radius; i <= radius; ++i)
        s += kernel[i + radius] * plane[y * w + std::clamp(x + i, 0, w - 1)];
      across[y * w + x] = s;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double s = 0;
      for (int i = -radius; i <= radius; ++i)
        s += kernel[i + radius] * across[std::clamp(y + i, 0, h - 1) * w + x];
      out[y * w + x] = s;
    }
  return out;
}

// SSIM of one 8-bit channel, Gaussian windows of sigma 1.5, the usual constants.
double ssim(const std::vector<double>& x, const std::vector<double>& y) {
  // These come to 6.5025 and 58.5225. They keep the quotient below from becoming 0/0 where both
  // windows are black or flat.
  const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  std::vector<double> xx(x.size()), yy(x.size()), xy(x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    xx[i] = x[i] * x[i], yy[i] = y[i] * y[i], xy[i] = x[i] * y[i];
  const auto mx = blurred(x, 1.5), my = blurred(y, 1.5);
  const auto sxx = blurred(xx, 1.5), syy = blurred(yy, 1.5), sxy = blurred(xy, 1.5);
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // A blur is a weighted mean, so the variance is the mean of the squares less the square of the
    // mean, and the covariance follows the same way from the products. Equal planes make numerator
    // and denominator agree, which gives 1.
    const double vx = sxx[i] - mx[i] * mx[i], vy = syy[i] - my[i] * my[i],
                 cxy = sxy[i] - mx[i] * my[i];
    sum += (2 * mx[i] * my[i] + c1) * (2 * cxy + c2) /
           ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
  }
  return sum / static_cast<double>(x.size());
}

double mean_distance(const std::vector<std::vector<double>>& a,
                     const std::vector<std::vector<double>>& b) {
  // a, b: linear red, green, blue planes.
  double sum = 0;
  for (std::size_t i = 0; i < kPixelCount; ++i) {
    const Lab p = oklab_of_linear(static_cast<float>(a[0][i]), static_cast<float>(a[1][i]),
                                  static_cast<float>(a[2][i]));
    const Lab q = oklab_of_linear(static_cast<float>(b[0][i]), static_cast<float>(b[1][i]),
                                  static_cast<float>(b[2][i]));
    // The root is taken for each pixel before averaging, so the result is a mean of distances and
    // not a root mean square, which would weigh a few large errors more.
    sum += std::sqrt(distance2(p, q));
  }
  return 100 * sum / kPixelCount;
}

int compare(const std::string& ref_path, const std::string& cand_path) {
  const auto ref = read_rgb(ref_path);
  auto cand = read_rgb(cand_path);
  // Only the candidate is rounded to the DAC's levels. The reference keeps its full 8 bits, so the
  // loss from 6-bit colour counts in the candidate's score.
  for (auto& v : cand) v = io::level_6_to_8(io::level_8_to_6(v));  // what the DAC shows
  // Two sets of planes are needed: linear light for the Oklab distances and the blur, and the
  // encoded 8-bit values for SSIM, whose constants assume a range of 0 to 255.
  std::vector<std::vector<double>> ref_lin(3, std::vector<double>(kPixelCount)), cand_lin = ref_lin;
  std::vector<std::vector<double>> ref_8 = ref_lin, cand_8 = ref_lin;
  for (std::size_t i = 0; i < kPixelCount; ++i)
    for (int k = 0; k < 3; ++k) {
      ref_lin[k][i] = kLinearOf8[ref[3 * i + k]];
      cand_lin[k][i] = kLinearOf8[cand[3 * i + k]];
      ref_8[k][i] = ref[3 * i + k];
      cand_8[k][i] = cand[3 * i + k];
    }
  const double plain = mean_distance(ref_lin, cand_lin);
  std::vector<std::vector<double>> ref_blur, cand_blur;
  // Blurring is done in linear light because that is how light from neighbouring pixels mixes.
  // Dithering that is far off pixel by pixel can come close to the reference here, so this figure
  // and the plain one may rank two candidates differently.
  for (int k = 0; k < 3; ++k)
    ref_blur.push_back(blurred(ref_lin[k], 1.0)), cand_blur.push_back(blurred(cand_lin[k], 1.0));
  const double seen = mean_distance(ref_blur, cand_blur);
  const double s =
      (ssim(ref_8[0], cand_8[0]) + ssim(ref_8[1], cand_8[1]) + ssim(ref_8[2], cand_8[2])) / 3;
  // Luma as SSIM is usually taken: Y' = 0.299 R' + 0.587 G' + 0.114 B'.
  std::vector<double> ref_y(kPixelCount), cand_y(kPixelCount);
  for (std::size_t i = 0; i < kPixelCount; ++i) {
    ref_y[i] = 0.299 * ref_8[0][i] + 0.587 * ref_8[1][i] + 0.114 * ref_8[2][i];
    cand_y[i] = 0.299 * cand_8[0][i] + 0.587 * cand_8[1][i] + 0.114 * cand_8[2][i];
  }
  // The order is plain distance, blurred distance, SSIM of the luma, then the mean SSIM of the
  // three channels. Lower is better for the first two, higher for the others.
  std::printf("%.4f %.4f %.5f %.5f\n", plain, seen, ssim(ref_y, cand_y), s);
  return 0;
}

// The file is read once, before the clock starts, so the times cover decoding to finished picture
// without the disk.
int time_import(const std::string& in, int runs) {
  const auto bytes = file_bytes(in);
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    // A new picture and new diagnostics for each run keep one import's results out of the next;
    // both are made before the clock starts.
    auto picture = std::make_unique<ImportedPicture>();
    Diagnostics diagnostics;
    const auto start = std::chrono::steady_clock::now();
    if (!import_picture(bytes, in, {}, *picture, diagnostics))
      throw std::runtime_error(Diagnostics::one_line(diagnostics.all().front()));
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    // Printed after the first run's time is taken, and to stderr, so that it neither counts in the
    // measurement nor mixes with the result on stdout.
    if (r == 0) std::fprintf(stderr, "%s\n", describe(picture->report).c_str());
  }
  // Sorting puts the median in the middle; for an even number of runs it is the upper of the two
  // middle times, the third smallest of 4.
  std::sort(ms.begin(), ms.end());
  rusage usage{};
  // The peak belongs to the whole process, over all runs and with the file's bytes still held.
  // Linux gives it in KiB, so dividing by 1024 makes MiB.
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "median %.1f ms, min %.1f, max %.1f over %d runs; peak memory %.1f MiB (the file's %.1f MiB "
      "included)\n",
      ms[ms.size() / 2], ms.front(), ms.back(), runs, usage.ru_maxrss / 1024.0,
      bytes.size() / 1048576.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // The program's name is dropped, so the sizes tested below count the command itself plus its
    // arguments.
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "reference") return reference(a[1], a[2]);
    if (a.size() == 6 && a[0] == "quantize")
      return quantize(a[1], a[2], std::stoi(a[3]), std::stoi(a[4]), a[5]);
    if (a.size() == 3 && a[0] == "compare") return compare(a[1], a[2]);
    if (a.size() == 3 && a[0] == "time") return time_import(a[1], std::stoi(a[2]));
    std::fputs("usage: picture-quality reference|quantize|compare|time ... (see its source)\n",
               stderr);
    // Wrong usage exits with 2 and a failed command with 1. A number that std::stoi cannot read
    // throws, and so ends in the handler below as a failure.
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture-quality: %s\n", e.what());
    return 1;
  }
}
