// fontconv: builds the VGA BIOS's 8x8, 8x14 and 8x16 character sets from Debian's console fonts.
//
// Run from the repository root after a build (the build itself uses the committed tables):
//   build/release/bin/fontconv machine/pc/bios_fonts_data.cpp [FONTDIR]
//
// FONTDIR defaults to /usr/share/consolefonts (package console-setup-linux). For every height the
// converter walks the 256 code page 437 bytes and takes, from the first source font that has it,
// the glyph whose Unicode table names that byte's character. Glyphs in drawn_glyphs.hpp replace
// whatever the fonts hold. Anything found nowhere is an error, as is a source font that is missing,
// unreadable, not 8 pixels wide or of the wrong height.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/font/psf_font.hpp"
#include "content/cp437.hpp"
#include "content/utf8.hpp"
#include "io/atomic_file.hpp"
#include "io/file_errors.hpp"
#include "tools/fontconv/drawn_glyphs.hpp"

namespace {

using mode13::cp437_to_unicode;
using mode13::fontconv::DrawnGlyph;
using mode13::fontconv::kBlankCodes;
using mode13::fontconv::kDrawnGlyphs;

constexpr const char* kDefaultFontDir = "/usr/share/consolefonts";
constexpr const char* kPackage = "console-setup-linux";
constexpr const char* kBuildCommand =
    "cmake --preset release && cmake --build --preset release --target fontconv";

// Where each height comes from, best first.
//
// Uni2-VGA* have the VGA look for text, accented letters and single-line box drawing, so they
// come first. Their Unicode tables, though, list the double-line box drawing and the solid
// triangles on the single-line and arrow glyphs as stand-ins; only the first code point of each
// glyph's entry counts (see Font::glyph_of), so those characters fall through to the next font.
// FullGreek-VGA* and FullCyrSlav-VGA* have real double-line box drawing, triangles, card suits and
// the rest of 01h-1Fh on the same grid. At 14 rows FullCyrSlav comes before FullGreek because all
// of its double verticals sit in the same two columns (FullGreek's ║ does not line up with its
// ╢), and it has a ¶ where Uni2's is blank; FullGreek fills in the eight pieces FullCyrSlav lacks.
// At 8 rows the fonts' mixed single and double pieces are one dot wide and are replaced by drawn
// ones, as are the Greek letters (see drawn_glyphs.hpp).
struct SourcePlan {
  int height;
  const char* array_name;
  std::vector<std::string> fonts;
};

const std::vector<SourcePlan> kPlans = {
    {8, "bios_font_8x8", {"Uni2-VGA8.psf.gz", "FullGreek-VGA8.psf.gz"}},
    {14,
     "bios_font_8x14",
     {"Uni2-VGA14.psf.gz", "FullCyrSlav-VGA14.psf.gz", "FullGreek-VGA14.psf.gz"}},
    {16, "bios_font_8x16", {"Uni2-VGA16.psf.gz", "FullGreek-VGA16.psf.gz"}},
};

// Code points to try, after the exact one, when looking a character up in the console fonts.
// Their tables name the solid pointers of 10h and 11h by the (larger) solid triangles.
const std::map<char32_t, std::vector<char32_t>> kFontEquivalents = {
    {U'►', {U'▶'}},
    {U'◄', {U'◀'}},
};

// C0h-DFh are the characters whose 8th dot the adapter repeats into the 9th column in 9-dot text
// modes. Those that join something on their right must reach bit 0; the others must leave it
// clear, or the repeated column shows up as a stray line.
constexpr bool connects_right(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF && code != 0xD9 /* ┘ */ && code != 0xDD /* ▌ */;
}

// The characters the adapter draws as nothing at all: null, space and no-break space.
constexpr bool is_blank_code(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

[[noreturn]] void fail(const std::string& message) {
  throw std::runtime_error(message);
}

std::string hex2(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02Xh", value & 0xFFu);
  return buf;
}

std::string code_point_name(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string utf8(char32_t c) {
  std::string out;
  mode13::append_utf8(out, c);
  return out;
}

// "9Eh ₧ (U+20A7)", for messages.
std::string describe(std::uint8_t code) {
  const char32_t c = cp437_to_unicode[code];
  std::string s = hex2(code);
  if (c > 0x20 && c != 0xA0) s += " " + utf8(c);
  return s + " (" + code_point_name(c) + ")";
}

std::vector<std::uint8_t> read_gzip_file(const std::filesystem::path& path) {
  // gzread passes files that are not gzip-compressed through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) fail("cannot open " + path.string());
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> chunk;
  for (;;) {
    const int n = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) {
      int errnum = 0;
      const std::string message = gzerror(file, &errnum);
      gzclose(file);
      fail("cannot read " + path.string() + ": " + message);
    }
    if (n == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + n);
  }
  gzclose(file);
  return data;
}

struct Font {
  std::string name;
  int width = 0;
  int height = 0;
  std::size_t glyph_count = 0;
  std::vector<std::uint8_t> bitmaps;  // glyph_count * height bytes, one byte per row
  // Each glyph's own character: the first single code point its Unicode table entry lists.
  // The entries go on to list characters the glyph merely stands in for when the font has no
  // better one (the double-line box drawing on the single-line glyphs, for instance), and those
  // are deliberately not recorded.
  std::map<char32_t, std::size_t> glyph_of;
  std::uint32_t crc = 0;  // of the uncompressed file, to identify the exact input

  const std::uint8_t* glyph(std::size_t index) const {
    return bitmaps.data() + index * static_cast<std::size_t>(height);
  }
};

Font load_font(const std::filesystem::path& dir, const std::string& name, int height) {
  Font font;
  font.name = name;
  const std::vector<std::uint8_t> data = read_gzip_file(dir / name);
  font.crc = static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size())));
  if (mode13::authoring::psf_version(data) == mode13::authoring::PsfVersion::none)
    fail(name + ": not a PSF1 or PSF2 font");
  std::string why;
  const auto header = mode13::authoring::read_psf_header(data, why);
  if (!header) fail(name + ": " + why);
  if (header->width != 8)
    fail(name + ": glyphs are " + std::to_string(header->width) + " pixels wide, not 8");
  if (header->glyph_bytes != header->height)
    fail(name + ": glyph size does not match an 8-pixel-wide glyph of its height");
  if (header->height != static_cast<std::uint32_t>(height)) {
    fail(name + ": glyphs are " + std::to_string(header->height) + " rows high, not " +
         std::to_string(height));
  }
  const auto table = mode13::authoring::read_psf_unicode_table(data, *header, why);
  if (!table) fail(name + ": " + why);
  font.width = static_cast<int>(header->width);
  font.height = height;
  font.glyph_count = header->glyph_count;
  const auto bitmaps = data.begin() + static_cast<std::ptrdiff_t>(header->header_bytes);
  font.bitmaps.assign(bitmaps, bitmaps + static_cast<std::ptrdiff_t>(font.glyph_count) * height);
  for (std::size_t g = 0; g < table->size(); ++g)
    if (!(*table)[g].empty()) font.glyph_of.emplace((*table)[g].front(), g);
  return font;
}

using Glyph = std::array<std::uint8_t, 16>;  // rows beyond the font's height stay zero

struct Source {
  enum Kind { kFont, kDrawn, kBlank } kind = kFont;
  std::size_t font = 0;       // index into BuiltFont::fonts
  char32_t found_as = 0;      // the code point the font listed the glyph under
  const char* why = nullptr;  // for drawn glyphs
};

struct BuiltFont {
  const SourcePlan* plan = nullptr;
  std::vector<Font> fonts;
  std::array<Glyph, 256> glyphs{};
  std::array<Source, 256> sources{};
};

Glyph parse_drawn(const DrawnGlyph& d) {
  Glyph g{};
  int rows = 0;
  for (const std::string_view row : d.rows) {
    if (row.empty()) break;
    if (rows == d.height) fail("drawn glyph " + describe(d.code) + " has too many rows");
    if (row.size() != 8) {
      fail("drawn glyph " + describe(d.code) + " at height " + std::to_string(d.height) + ": row " +
           std::to_string(rows) + " is not 8 pixels wide");
    }
    std::uint8_t bits = 0;
    for (std::size_t x = 0; x < 8; ++x) {
      if (row[x] == '#') {
        bits |= static_cast<std::uint8_t>(0x80u >> x);
      } else if (row[x] != '.') {
        fail("drawn glyph " + describe(d.code) + ": use only '#' and '.'");
      }
    }
    g[static_cast<std::size_t>(rows++)] = bits;
  }
  if (rows != d.height) {
    fail("drawn glyph " + describe(d.code) + " has " + std::to_string(rows) + " rows, not " +
         std::to_string(d.height));
  }
  return g;
}

BuiltFont build(const SourcePlan& plan, const std::filesystem::path& dir) {
  BuiltFont out;
  out.plan = &plan;
  for (const std::string& name : plan.fonts) out.fonts.push_back(load_font(dir, name, plan.height));

  std::array<bool, 256> done{};
  for (const std::uint8_t code : kBlankCodes) {
    out.sources[code].kind = Source::kBlank;
    done[code] = true;
  }
  for (const DrawnGlyph& d : kDrawnGlyphs) {
    if (d.height != plan.height) continue;
    if (done[d.code]) fail("glyph " + describe(d.code) + " is drawn twice");
    out.glyphs[d.code] = parse_drawn(d);
    out.sources[d.code] = {Source::kDrawn, 0, 0, d.why};
    done[d.code] = true;
  }

  std::string missing;
  for (int code = 0; code < 256; ++code) {
    if (done[static_cast<std::size_t>(code)]) continue;
    const char32_t c = cp437_to_unicode[static_cast<std::size_t>(code)];
    std::vector<char32_t> candidates = {c};
    if (const auto eq = kFontEquivalents.find(c); eq != kFontEquivalents.end()) {
      candidates.insert(candidates.end(), eq->second.begin(), eq->second.end());
    }
    bool found = false;
    for (const char32_t candidate : candidates) {
      for (std::size_t i = 0; i < out.fonts.size(); ++i) {
        const Font& font = out.fonts[i];
        const auto it = font.glyph_of.find(candidate);
        if (it == font.glyph_of.end()) continue;
        // Some fonts list characters they leave blank (Uni2-VGA14 has an empty ¶); only 00h,
        // 20h and FFh are blank on the adapter.
        const std::uint8_t* bits = font.glyph(it->second);
        if (!is_blank_code(static_cast<std::uint8_t>(code)) &&
            std::all_of(bits, bits + plan.height, [](std::uint8_t r) { return r == 0; })) {
          continue;
        }
        std::copy_n(bits, plan.height, out.glyphs[static_cast<std::size_t>(code)].begin());
        out.sources[static_cast<std::size_t>(code)] = {Source::kFont, i, candidate, nullptr};
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found) missing += "\n  " + describe(static_cast<std::uint8_t>(code));
  }
  if (!missing.empty()) {
    std::string fonts;
    for (const std::string& name : plan.fonts) fonts += " " + name;
    fail("no glyph at height " + std::to_string(plan.height) + " for:" + missing + "\nin any of" +
         fonts + "; draw it in tools/fontconv/drawn_glyphs.hpp");
  }
  return out;
}

// Properties of the adapter's character set that a faulty source or drawing would break.
void check(const BuiltFont& f) {
  const auto h = static_cast<std::size_t>(f.plan->height);
  const std::string where = " at height " + std::to_string(h);
  // Rows past the font's height are zero, so whole glyphs can be compared and tested for ink.
  auto is_blank = [](const Glyph& g) {
    return std::all_of(g.begin(), g.end(), [](std::uint8_t r) { return r == 0; });
  };
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const bool blank = is_blank(f.glyphs[c]);
    if (blank != is_blank_code(c)) {
      fail(describe(c) + (blank ? " is blank" : " is not blank") + where);
    }
  }
  const Glyph& full = f.glyphs[0xDB];
  const Glyph& upper = f.glyphs[0xDF];
  const Glyph& lower = f.glyphs[0xDC];
  for (std::size_t r = 0; r < h; ++r) {
    if (full[r] != 0xFF) fail(describe(0xDB) + " is not a full block" + where);
    if ((upper[r] ^ lower[r]) != 0xFF) {
      fail(describe(0xDF) + " and " + describe(0xDC) + " do not tile the cell" + where);
    }
  }
  for (int code = 0xC0; code <= 0xDF; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const bool reaches = std::any_of(f.glyphs[c].begin(), f.glyphs[c].end(),
                                     [](std::uint8_t r) { return (r & 0x01) != 0; });
    if (connects_right(c) && !reaches) fail(describe(c) + " does not reach the right edge" + where);
    if (!connects_right(c) && reaches) fail(describe(c) + " touches the right edge" + where);
  }
  // Every glyph but the blanks must be distinct: two codes sharing a bitmap means a font listed a
  // stand-in under a character it does not really have.
  std::map<Glyph, std::uint8_t> seen;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    if (is_blank_code(c)) continue;
    const auto [it, inserted] = seen.emplace(f.glyphs[c], c);
    if (!inserted) fail(describe(c) + " has the same glyph as " + describe(it->second) + where);
  }
}

std::string package_version() {
  std::string version;
  if (FILE* p = popen("dpkg-query -W -f='${Version}' console-setup-linux 2>/dev/null", "r")) {
    char buf[128];
    while (std::fgets(buf, sizeof buf, p) != nullptr) version += buf;
    pclose(p);
  }
  return version.empty() ? "unknown" : version;
}

std::string glyph_comment(const BuiltFont& f, std::uint8_t code) {
  const char32_t c = cp437_to_unicode[code];
  std::string s = "// " + hex2(code) + " ";
  if (code == 0x00) {
    s += code_point_name(c) + " (null)";
  } else if (code == 0x20) {
    s += code_point_name(c) + " (space)";
  } else if (code == 0xFF) {
    s += code_point_name(c) + " (no-break space)";
  } else {
    // The character goes before the code point so that a '\' never ends the line.
    s += utf8(c) + " " + code_point_name(c);
  }
  const Source& src = f.sources[code];
  if (src.kind == Source::kDrawn || src.kind == Source::kBlank) {
    s += ", drawn";
  } else if (src.font != 0 || src.found_as != c) {
    s += ", from " + f.fonts[src.font].name;
    if (src.found_as != c) s += " as " + code_point_name(src.found_as);
  }
  return s;
}

// Columns as an editor counts them: UTF-8 continuation bytes take none.
std::size_t columns(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Appends "// " comment lines starting with `first`, adding the items separated by `separator`
// plus a space and breaking before an item that would pass column 100; continuation lines start
// with `indent`.
void wrap_comment(std::ostringstream& o, const std::string& first, const std::string& indent,
                  const std::vector<std::string>& items, const std::string& separator) {
  constexpr std::size_t kColumnLimit = 100;
  std::string line = "//" + first;
  bool fresh = true;  // nothing added to this line yet
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string piece = items[i] + (i + 1 < items.size() ? separator : "");
    if (!fresh && columns(line) + 1 + columns(piece) > kColumnLimit) {
      o << line << "\n";
      line = "//" + indent;
    }
    line += " " + piece;
    fresh = false;
  }
  o << line << "\n";
}

std::string generate(const std::vector<BuiltFont>& built, const std::filesystem::path& dir,
                     const std::string& version) {
  std::ostringstream o;
  o << "// GENERATED by tools/fontconv -- do not edit. Regenerate from the repository root with\n"
       "// clang-format off\n"
       "//   "
    << kBuildCommand
    << "\n"
       "//   build/release/bin/fontconv machine/pc/bios_fonts_data.cpp\n"
       "// clang-format on\n"
       "//\n";
  wrap_comment(o, "", "",
               split_words("Source: the console fonts in " + dir.string() + ", Debian package " +
                           kPackage + " " + version +
                           ", tried in this order for each height (with the CRC-32 of each "
                           "uncompressed file):"),
               "");
  for (const BuiltFont& f : built) {
    std::vector<std::string> names;
    for (const Font& font : f.fonts) {
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08X", static_cast<unsigned>(font.crc));
      names.push_back(font.name + " (" + crc + ")");
    }
    const std::string label = "   8x" + std::to_string(f.plan->height) + ":";
    wrap_comment(o, label, std::string(label.size(), ' '), names, ",");
  }
  o << "//\n"
       "// Drawn by hand for this project (tools/fontconv/drawn_glyphs.hpp):\n"
       "//   all heights: 00h and FFh, blank as on the adapter\n";
  for (const BuiltFont& f : built) {
    std::vector<std::string> drawn;
    for (int code = 0; code < 256; ++code) {
      if (f.sources[static_cast<std::size_t>(code)].kind == Source::kDrawn) {
        drawn.push_back(hex2(static_cast<unsigned>(code)) + " " +
                        utf8(cp437_to_unicode[static_cast<std::size_t>(code)]));
      }
    }
    if (drawn.empty()) drawn.push_back("none");
    const std::string label = "   8x" + std::to_string(f.plan->height) + ":";
    wrap_comment(o, label, std::string(label.size(), ' '), drawn, ",");
  }
  o << "// See machine/pc/BIOS_FONTS_NOTICE.md for provenance and licence.\n"
       "//\n"
       "// Glyph c of an 8xN font is bytes c*N to c*N+N-1, top row first, bit 7 the leftmost dot.\n"
       "#include \"machine/pc/bios_fonts.hpp\"\n"
       "\n"
       "namespace mode13::pc {\n"
       "\n"
       "// clang-format off\n";
  for (const BuiltFont& f : built) {
    const int h = f.plan->height;
    o << "\nconst std::array<std::uint8_t, 256 * " << h << "> " << f.plan->array_name << " = {\n";
    for (int code = 0; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      o << "    " << glyph_comment(f, c) << "\n    ";
      for (int r = 0; r < h; ++r) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X,", f.glyphs[c][static_cast<std::size_t>(r)]);
        o << byte << (r + 1 < h ? " " : "\n");
      }
    }
    o << "};\n";
  }
  o << "\n// clang-format on\n"
       "\n"
       "}  // namespace mode13::pc\n";
  return o.str();
}

void report(const BuiltFont& f) {
  std::vector<int> from_font(f.fonts.size(), 0);
  std::vector<std::pair<std::string, std::string>> drawn;  // reason, codes
  int drawn_count = 0;
  for (int code = 0; code < 256; ++code) {
    const Source& s = f.sources[static_cast<std::size_t>(code)];
    if (s.kind == Source::kFont) {
      ++from_font[s.font];
      continue;
    }
    ++drawn_count;
    const std::string why = s.kind == Source::kBlank ? "blank" : s.why;
    auto it =
        std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.first == why; });
    if (it == drawn.end()) it = drawn.insert(drawn.end(), {why, ""});
    it->second += ' ';
    it->second += hex2(static_cast<unsigned>(code));
  }
  std::fprintf(stderr, "8x%d:", f.plan->height);
  for (std::size_t i = 0; i < f.fonts.size(); ++i) {
    std::fprintf(stderr, " %s %d,", f.fonts[i].name.c_str(), from_font[i]);
  }
  std::fprintf(stderr, " drawn %d\n", drawn_count);
  for (const auto& [why, codes] : drawn) {
    std::fprintf(stderr, "  drawn (%s):%s\n", why.c_str(), codes.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp [FONTDIR]\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path output = argv[1];
    const std::filesystem::path dir = argc == 3 ? argv[2] : kDefaultFontDir;
    for (const DrawnGlyph& d : kDrawnGlyphs) {
      if (std::none_of(kPlans.begin(), kPlans.end(),
                       [&](const SourcePlan& p) { return p.height == d.height; })) {
        fail("drawn glyph " + describe(d.code) + " has height " + std::to_string(d.height) +
             ", which no font has");
      }
    }
    std::vector<BuiltFont> built;
    built.reserve(kPlans.size());
    for (const SourcePlan& plan : kPlans) {
      built.push_back(build(plan, dir));
      check(built.back());
      report(built.back());
    }
    const std::string text = generate(built, dir, package_version());
    mode13::io::write_file_atomically(output.string(), text.data(), text.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fontconv: %s\n", mode13::io::error_text(e).c_str());
    return 1;
  }
  return 0;
}
