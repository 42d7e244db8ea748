#include "machine/dos/dos_files.hpp"

#include <algorithm>

#include "machine/dos/real_mode.hpp"

namespace mode13::dos {

namespace {

// DOS moves at most 64 KB - 1 per call, from DS:DX; chunks of 32 KB keep DX + size in range.
constexpr std::uint32_t kChunk = 0x8000;

}  // namespace

DosFile::DosFile(const char* name) {
  const FarAddress at = far_address(linear_of(name));
  DosRegisters r;
  r.eax = 0x3C00;  // create or truncate, normal attributes
  r.ecx = 0;
  r.ds = at.segment;
  r.edx = at.offset;
  dos_int21(&r);
  ok_ = (r.flags & kCarryFlag) == 0;
  handle_ = static_cast<std::uint16_t>(r.eax);
}

DosFile::~DosFile() {
  if (!ok_) return;
  DosRegisters r;
  r.eax = 0x3E00;
  r.ebx = handle_;
  dos_int21(&r);
}

void DosFile::write_linear(std::uint32_t linear, std::uint32_t size) {
  while (ok_ && size > 0) {
    const std::uint32_t n = std::min(size, kChunk);
    const FarAddress at = far_address(linear);
    DosRegisters r;
    r.eax = 0x4000;
    r.ebx = handle_;
    r.ecx = n;
    r.ds = at.segment;
    r.edx = at.offset;
    dos_int21(&r);
    ok_ = (r.flags & kCarryFlag) == 0 && r.eax == n;
    linear += n;
    size -= n;
  }
}

void DosFile::write(std::span<const std::uint8_t> bytes) {
  write_linear(linear_of(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace mode13::dos
