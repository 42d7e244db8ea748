#include "host/windows/wave_out.hpp"

#include <algorithm>

namespace mode13::host {

std::unique_ptr<WaveOut> WaveOut::open(const std::function<void(const std::string&)>& say) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSampleRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kSampleRate * 2;
  HWAVEOUT device = nullptr;
  if (waveOutGetNumDevs() == 0 ||
      waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    say("no sound device; the show plays without sound");
    return nullptr;
  }
  std::unique_ptr<WaveOut> out(new WaveOut(device));
  out->keeper_.lead([&out](std::span<const std::int16_t> piece) { out->put(piece); });
  return out;
}

WaveOut::WaveOut(HWAVEOUT device) : device_(device), blocks_(std::make_unique<Block[]>(kBlocks)) {
  for (int i = 0; i < kBlocks; ++i) {
    WAVEHDR& h = blocks_[i].header;
    h.lpData = reinterpret_cast<LPSTR>(blocks_[i].samples.data());
    h.dwBufferLength = sizeof blocks_[i].samples;
    waveOutPrepareHeader(device_, &h, sizeof h);
    h.dwFlags |= WHDR_DONE;  // free to fill
  }
  pending_.reserve(kDeviceBlock);
}

WaveOut::~WaveOut() {
  waveOutReset(device_);  // every block comes back done
  for (int i = 0; i < kBlocks; ++i)
    waveOutUnprepareHeader(device_, &blocks_[i].header, sizeof blocks_[i].header);
  waveOutClose(device_);
}

// What the device has yet to play: what it was handed less its position, and what waits here.
int WaveOut::queued() {
  MMTIME position{};
  position.wType = TIME_SAMPLES;
  std::uint64_t played = handed_;
  if (waveOutGetPosition(device_, &position, sizeof position) == MMSYSERR_NOERROR &&
      position.wType == TIME_SAMPLES) {
    // The position counts in 32 bits: it wraps after 24.8 hours at 48 kHz.
    const std::uint64_t base = handed_ & ~std::uint64_t{0xFFFFFFFF};
    played = base | position.u.sample;
    if (played > handed_) played -= std::uint64_t{1} << 32;
  } else {
    // Whole blocks only: the one being played counts as queued until it is done.
    played = handed_;
    for (int i = 0; i < kBlocks; ++i)
      if (!(blocks_[i].header.dwFlags & WHDR_DONE)) played -= kDeviceBlock;
  }
  return static_cast<int>(handed_ - played) + static_cast<int>(pending_.size());
}

// Fills blocks from `samples` and hands each full one to the device. With every block still
// with the device (it has stalled far behind), the rest are dropped.
void WaveOut::put(std::span<const std::int16_t> samples) {
  while (!samples.empty()) {
    const std::size_t take = std::min(samples.size(), kDeviceBlock - pending_.size());
    pending_.insert(pending_.end(), samples.begin(), samples.begin() + static_cast<long>(take));
    samples = samples.subspan(take);
    if (pending_.size() == kDeviceBlock) hand_over();
  }
}

void WaveOut::hand_over() {
  Block& block = blocks_[next_block_];
  if (block.header.dwFlags & WHDR_DONE) {
    std::copy(pending_.begin(), pending_.end(), block.samples.begin());
    block.header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (waveOutWrite(device_, &block.header, sizeof block.header) == MMSYSERR_NOERROR) {
      handed_ += kDeviceBlock;
      next_block_ = (next_block_ + 1) % kBlocks;
    } else {
      block.header.dwFlags |= WHDR_DONE;
    }
  }
  pending_.clear();
}

void WaveOut::queue(std::span<const std::int16_t> samples) {
  keeper_.keep(queued(), samples, [this](std::span<const std::int16_t> piece) { put(piece); });
}

}  // namespace mode13::host
