// The one note that 'mode13 check' gives of an imported picture: what the file was and what was
// made of it.

#include "authoring/picture/picture_import.hpp"

namespace mode13::authoring {

namespace {

// The centre case leaves the switch to share the last return, so a value outside the listed ones
// also reads as "centre".
const char* focus_name(Focus focus) {
  switch (focus) {
    case Focus::top:
      return "top";
    case Focus::bottom:
      return "bottom";
    case Focus::left:
      return "left";
    case Focus::right:
      return "right";
    case Focus::centre:
      break;
  }
  return "centre";
}

const char* dither_name(DitherKind dither) {
  switch (dither) {
    case DitherKind::ordered:
      return "ordered dither";
    case DitherKind::diffusion:
      return "diffusion dither";
    default:
      return "no dither";
  }
}

// Joins the two numbers with a multiplication sign (U+00D7): 640 and 480 give "640×480".
std::string size(int width, int height) {
  return std::to_string(width) + "\u00D7" + std::to_string(height);
}

}  // namespace

std::string describe(const PictureReport& r) {
  std::string note = size(r.width, r.height) + " " + format_name(r.format);
  // A picture taken as it is ends its note here, so its colours, scaling and dither are left
  // unsaid.
  if (r.way == PictureReport::Way::as_is) return note + ", taken as it is";
  if (r.orientation != 1) note += ", turned upright as its EXIF orientation says";
  // At most one of these three is said: cropping hides framing, and framing hides stretching, even
  // where several flags are set.
  if (r.cropped)
    note += std::string(", cropped to 4:3 at the ") + focus_name(r.focus);
  else if (r.framed)
    note += ", whole, with bars of the background colour";
  else if (r.reshaped)
    note += ", stretched to 4:3";
  note += r.scaled ? ", scaled to " + size(kScreenWidth, kScreenHeight) : ", pixel for pixel";
  note += ", " + std::to_string(r.colours) + (r.colours == 1 ? " colour" : " colours");
  if (r.reserved > 0) note += " (" + std::to_string(r.reserved) + " reserved)";
  if (r.cycling > 0) note += ", " + std::to_string(r.cycling) + " cycling";
  // Here the closing words take the place of the dither, which a numbered picture's note does not
  // mention.
  if (r.way == PictureReport::Way::numbered) return note + ", each an entry of its own";
  return note + ", " + dither_name(r.dither);
}

}  // namespace mode13::authoring
