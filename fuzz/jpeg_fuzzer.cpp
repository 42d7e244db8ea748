// The JPEG decoder on any file: baseline, progressive, grey or colour, with EXIF orientations,
// decoded into the fit, or refused with the reason.

#include "fuzz/fuzz_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mode13::fuzz::decode_any({data, size});
  return 0;
}
