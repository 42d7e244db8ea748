// The GIF readers on any file: a 320x200 picture taken as it is, and the first frame of any GIF on
// its screen decoded into the fit, or refused with the reason.

#include "fuzz/fuzz_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mode13::fuzz::decode_any({data, size});
  return 0;
}
