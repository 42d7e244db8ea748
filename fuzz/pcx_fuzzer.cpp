// The PCX readers on any file, through the importer: a 320x200 picture taken as it is, or a PCX
// of any size and colour count converted, or one error saying why not.

#include "fuzz/fuzz_pictures.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mode13::fuzz::import_any({data, size}, {});
  return 0;
}
