// The window's picture drawn into a pixel buffer: after every frame the buffer holds exactly the
// picture scaled to its place (each target pixel the source pixel at its position) and black
// around it, and the areas it reports cover every pixel that changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/desktop/scaled_picture.hpp"

namespace mode13::host {
namespace {

// ABGR in a 32-bit word, so that the components' places are not the usual ones.
constexpr PixelFormat32 kFormat{0, 8, 16, 0xFF000000u};

struct Buffer {
  int width, height;
  std::vector<std::uint32_t> pixels;
  Buffer(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0x12345678) {}
  PixelTarget target() {
    return {reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, width, height, kFormat};
  }
};

std::uint32_t colour(const pc::IndexedImage& image, int index) {
  const std::uint8_t* c = &image.palette[static_cast<std::size_t>(index) * 3];
  return std::uint32_t{c[0]} | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]} << 16 | 0xFF000000u;
}

// The buffer as it must be: target pixel (x, y) of the place shows source pixel
// ((x - place.x) * width / place.w, (y - place.y) * height / place.h).
void expect_drawn(const Buffer& b, const pc::IndexedImage& image, Area place) {
  int wrong = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      std::uint32_t want = kFormat.opaque;
      if (x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h) {
        const int sx = (x - place.x) * image.width / place.w;
        const int sy = (y - place.y) * image.height / place.h;
        want = colour(image, image.pixels[static_cast<std::size_t>(sy) * image.width + sx]);
      }
      if (b.pixels[static_cast<std::size_t>(y) * b.width + x] != want && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y;
    }
  EXPECT_EQ(wrong, 0);
}

bool inside(const std::vector<Area>& areas, int x, int y) {
  for (const Area& a : areas)
    if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) return true;
  return false;
}

pc::IndexedImage pattern(int w, int h, int colours) {
  pc::IndexedImage image;
  image.width = w;
  image.height = h;
  image.colours = colours;
  image.pixels.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.pixels[static_cast<std::size_t>(y) * w + x] =
          static_cast<std::uint8_t>((x / 3 + y * 7) % colours);
  for (int i = 0; i < 256 * 3; ++i) image.palette[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return image;
}

TEST(ScaledPicture, DrawsEachFrameExactlyAndReportsWhatChanged) {
  struct Change {
    const char* name;
    void (*apply)(pc::IndexedImage&);
    bool draws;  // the frame looks different
  };
  const Change changes[] = {
      {"the same frame", [](pc::IndexedImage&) {}, false},
      {"a few pixels",
       [](pc::IndexedImage& i) {
         i.pixels[0] ^= 1;
         i.pixels[i.pixels.size() / 2 + 17] ^= 3;
         i.pixels.back() ^= 2;
       },
       true},
      {"a colour range cycles",
       [](pc::IndexedImage& i) {
         for (int c = 0; c < 3; ++c) std::swap(i.palette[160 * 3 + c], i.palette[175 * 3 + c]);
       },
       true},
      {"two colours far apart",
       [](pc::IndexedImage& i) {
         i.palette[3 * 3] ^= 0x40;
         i.palette[250 * 3 + 2] ^= 0x40;
       },
       true},
      {"a colour that no pixel uses", [](pc::IndexedImage& i) { i.palette[255 * 3] ^= 1; }, false},
      {"a band of rows",
       [](pc::IndexedImage& i) {
         for (std::size_t p = 80 * 320; p < 114 * 320; ++p)
           i.pixels[p] = static_cast<std::uint8_t>(i.pixels[p] + 5);
       },
       true},
  };
  // Targets larger and smaller than the picture, some with black bars.
  const std::pair<int, int> sizes[] = {
      {1280, 960}, {1920, 1200}, {1400, 700}, {640, 1000}, {100, 77}};
  // Graphics, and text's wider rows, which end in part of a chunk that is tested at once.
  const std::pair<int, int> images[] = {{320, 200}, {720, 400}};
  for (auto [w, h] : sizes)
    for (auto [iw, ih] : images) {
      SCOPED_TRACE(testing::Message() << w << "x" << h << ", image " << iw << "x" << ih);
      Buffer buffer(w, h);
      ScaledPicture picture;
      const Area place = fit_4_3(w, h);
      pc::IndexedImage image = pattern(iw, ih, 250);
      std::vector<Area> changed;
      picture.draw(image, buffer.target(), place, changed);
      ASSERT_EQ(changed, (std::vector<Area>{{0, 0, w, h}}));
      expect_drawn(buffer, image, place);
      for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> before = buffer.pixels;
        c.apply(image);
        changed.clear();
        picture.draw(image, buffer.target(), place, changed);
        expect_drawn(buffer, image, place);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (buffer.pixels[static_cast<std::size_t>(y) * w + x] !=
                before[static_cast<std::size_t>(y) * w + x]) {
              ASSERT_TRUE(inside(changed, x, y)) << x << "," << y;
            }
        // Frames that look the same draw nothing; a frame that changes does not redraw it all
        // (in the graphics pattern, where each change leaves some rows alone).
        if (!c.draws) {
          EXPECT_TRUE(changed.empty());
        }
        if (c.draws && w > 320 && iw == 320) {
          ASSERT_FALSE(changed.empty());
          EXPECT_FALSE(changed.size() == 1 && changed[0] == (Area{0, 0, w, h}));
        }
      }
    }
}

TEST(ScaledPicture, DrawsEverythingWhenThePictureOrItsPlaceChanges) {
  Buffer buffer(800, 600);
  ScaledPicture picture;
  std::vector<Area> changed;
  const pc::IndexedImage graphics = pattern(320, 200, 256);
  const pc::IndexedImage text = pattern(720, 400, 16);
  struct Step {
    const pc::IndexedImage& image;
    Area place;
    bool invalidate;
  };
  const Step steps[] = {{graphics, fit_4_3(800, 600), false},
                        {text, fit_4_3(800, 600), false},   // another size of picture
                        {text, {10, 20, 640, 400}, false},  // another place
                        {text, {10, 20, 640, 400}, true},   // the target lost its pixels
                        {graphics, {0, 0, 800, 600}, false}};
  for (const Step& s : steps) {
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), 0x5A5A5A5A);
    if (s.invalidate) picture.invalidate();
    changed.clear();
    picture.draw(s.image, buffer.target(), s.place, changed);
    EXPECT_EQ(changed, (std::vector<Area>{{0, 0, 800, 600}}));
    expect_drawn(buffer, s.image, s.place);
  }
}

}  // namespace
}  // namespace mode13::host
