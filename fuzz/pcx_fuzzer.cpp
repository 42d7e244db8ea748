// The PCX readers on any file: a 320x200 picture taken as it is, and a PCX of any size and colour
// count decoded into the fit, or refused with the reason.

#include "fuzz/fuzz_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mode13::fuzz::decode_any({data, size});
  return 0;
}
