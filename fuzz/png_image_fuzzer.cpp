// The PNG decoder of any colour type, bit depth, size and interlacing on any file, decoded into the
// fit, and the reader of a 320x200 PNG taken as it is, or refused with the reason.

#include "fuzz/fuzz_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mode13::fuzz::decode_any({data, size});
  return 0;
}
