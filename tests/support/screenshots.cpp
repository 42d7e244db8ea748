/*
 * Runs xwd against a test's X server and decodes the dump into RGB triples, row by row from the
 * top. screenshot has xwd write into a temporary folder and hands the bytes to parse_xwd, which
 * checks the sizes before it reads a pixel. A short dump, or one of another depth, gives a
 * Screenshot without pixels.
 */
#include "support/screenshots.hpp"

#include <gtest/gtest.h>

#include <bit>

namespace mode13::testing {

Screenshot parse_xwd(const std::string& data) {
  const auto field = [&](int i) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  Screenshot s;
  // 100 bytes hold 25 fields, and the highest one read is 19; field itself checks no bounds.
  if (data.size() < 100) return s;
  const std::uint32_t header = field(0), bits = field(11), line = field(12), order = field(7);
  const std::uint32_t masks[3] = {field(14), field(15), field(16)}, colours = field(19);
  if (bits != 32 && bits != 24) return s;
  const std::uint32_t bytes = bits / 8;
  s.width = static_cast<int>(field(4));
  s.height = static_cast<int>(field(5));
  const std::size_t start = header + colours * 12;
  if (data.size() < start + static_cast<std::size_t>(line) * s.height) return {};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start +
                      static_cast<std::size_t>(y) * line + bytes * x;
      std::uint32_t v = 0;
      // With order 0 the bytes 10 20 30 (hex) make 302010, otherwise 102030.
      for (std::uint32_t b = 0; b < bytes; ++b)
        v |= std::uint32_t{p[b]} << (8 * (order ? bytes - 1 - b : b));
      std::array<std::uint8_t, 3> rgb{};
      for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<std::uint8_t>((v & masks[c]) >> std::countr_zero(masks[c]));
      s.pixels.push_back(rgb);
    }
  return s;
}

Screenshot screenshot(const Xvfb& x, const std::string& window) {
  TempDir dir;
  std::vector<std::string> command = {"xwd", "-silent", "-out", dir / "shot.xwd"};
  if (window == "root") {
    command.push_back("-root");
  } else {
    command.push_back("-id");
    command.push_back(window);
  }
  const auto r = run_tool(command, x.env());
  EXPECT_EQ(r.status, 0) << r.err;
  return parse_xwd(read_file(dir / "shot.xwd"));
}

}  // namespace mode13::testing
