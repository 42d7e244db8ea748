/*
 * Decodes a whole file with giflib, then replays its images in order on one canvas that starts
 * undrawn. A copy of the canvas is kept after each image is drawn and before its disposal changes
 * it, so each frame holds what is on show during that delay. Failures come back as text in the
 * result's error, not as exceptions.
 */
#include "support/gif_file.hpp"

#include <gif_lib.h>

namespace mode13::testing {

ShownGif decode_gif(const std::string& path) {
  ShownGif out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) {
    out.error = GifErrorString(error);
    return out;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    out.error = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  std::vector<Rgb> canvas(static_cast<std::size_t>(out.width) * out.height, kUndrawn);
  int at = 0;
  for (int i = 0; i < gif->ImageCount && out.error.empty(); ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // An image's own colour table takes precedence over the file's shared one; with neither, the
    // check below stops the decoding.
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    // An image without a graphics control extension keeps the defaults set above: no transparent
    // index, delay 0, disposal 0.
    DGifSavedExtensionToGCB(gif, i, &control);
    ShownGif::Image shown{d.Left,
                          d.Top,
                          d.Width,
                          d.Height,
                          map ? map->ColorCount : 0,
                          control.TransparentColor,
                          0,
                          control.DisposalMode};
    if (!map || d.Left + d.Width > out.width || d.Top + d.Height > out.height) {
      out.error = "image " + std::to_string(i) + " has no colours or lies off the canvas";
      break;
    }
    const std::vector<Rgb> before = canvas;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[y * d.Width + x];
        if (index == control.TransparentColor) {
          ++shown.transparent_pixels;
          continue;
        }
        // The modulo keeps the lookup inside the table; the recorded error ends the loop once this
        // image is finished.
        if (index >= map->ColorCount) out.error = "image " + std::to_string(i) + ": bad index";
        const GifColorType c = map->Colors[index % map->ColorCount];
        canvas[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] =
            Rgb{c.Red} << 16 | Rgb{c.Green} << 8 | c.Blue;
      }
    // The start is the sum of the earlier delays: delays 10 and 5 give starts 0 and 10, total 15.
    out.frames.emplace_back(at, canvas);
    out.images.push_back(shown);
    out.delays.push_back(control.DelayTime);
    at += control.DelayTime;
    // What the next image is drawn over.
    if (control.DisposalMode == DISPOSE_PREVIOUS) canvas = before;
    if (control.DisposalMode == DISPOSE_BACKGROUND)
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x)
          canvas[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] = kUndrawn;
  }
  out.total = at;
  DGifCloseFile(gif, &error);
  return out;
}

}  // namespace mode13::testing
