#pragma once

// Fit and scaling: the upright image, cropped or framed to the 4:3 screen as the fit asks, scaled
// to its place among the screen's 320x200 pixels in linear light.
//
// The screen's pixels are 5:6 (320x200 shown at 4:3), an image's pixels square: a 4:3 photo fills
// the screen exactly. An image of exactly 320x200 is taken to be drawn for this screen already,
// pixel for pixel, whatever the fit.
//
// The filter is an area average: each screen pixel is the mean of the light of the part of the
// image it covers, every image pixel weighted by how much of it lies inside (exact in integers,
// one division per weight). Scaling up, it keeps an image's pixels sharp, their edges blended.
// Alpha is composited over the background first, in linear light, which commutes with the
// average. The rows stream through: the sink holds only the screen's sums and one row.

#include <vector>

#include "authoring/picture/image_decoders.hpp"
#include "authoring/picture/picture_options.hpp"

namespace mode13::authoring {

// Where an upright image of `width` x `height` lands: the part of it taken, and the screen
// rectangle it fills. Outside that rectangle lies the background.
struct FitPlan {
  int crop_x = 0, crop_y = 0, crop_w = 0, crop_h = 0;
  int dest_x = 0, dest_y = 0, dest_w = kScreenWidth, dest_h = kScreenHeight;
  bool cropped() const { return crop_x > 0 || crop_y > 0; }
};

FitPlan plan_fit(int width, int height, Fit fit, Focus focus);

// The screen-sized image that the fit makes, and what was learnt on the way.
struct FittedImage {
  std::vector<float> linear;  // kPixelCount red, green, blue triples, linear light 0-1
  // The 8-bit colours themselves when every screen pixel is one image pixel, opaque (an image of
  // exactly 320x200); empty otherwise.
  std::vector<std::uint8_t> srgb;
  bool few_colours = false;  // the image holds at most 256 colours, or a palette of them
  ImageInfo full;            // the image as the file gives it, before any reduced decoding
  FitPlan plan;              // on the upright image as decoded
  int upright_w = 0, upright_h = 0;
};

// The sink that the decoders feed. Reduced decoding is asked for down to twice the screen
// rectangle's size in each direction, where an average of whole pixels still serves.
class Fitter : public RowSink {
 public:
  explicit Fitter(const PictureOptions& options) : options_(options) {}

  void least_size(const ImageInfo& full, int& width, int& height) override;
  void begin(const ImageInfo& info) override;
  void row(int y, const std::uint8_t* rgba) override;

  // The image once every row has come.
  FittedImage finish();

 private:
  // For one direction: each source coordinate's shares in the screen's pixels.
  struct Share {
    int dest;
    float weight;
  };
  struct Axis {
    int crop_start = 0, crop_count = 0, dest_start = 0;
    std::vector<int> first;  // first[u - crop_start]..first[u - crop_start + 1]: u's shares
    std::vector<Share> shares;
    void build(int crop_start, int crop_count, int dest_start, int dest_count);
  };
  void count_colour(std::uint32_t rgba);

  const PictureOptions& options_;
  ImageInfo info_;
  FittedImage out_;
  bool transposed_ = false, flip_a_ = false, flip_b_ = false;
  Axis along_row_, across_rows_;  // the stored row's direction, and the rows' order
  std::vector<float> light_;      // one stored row, composited, linear
  std::vector<float> row_sum_;    // one stored row resampled along its direction
  std::array<float, 3> background_{};
  std::vector<std::uint32_t> seen_;  // distinct colours while there are few
  int seen_count_ = 0;
  bool counting_ = true;
};

}  // namespace mode13::authoring
