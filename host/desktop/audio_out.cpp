#include "host/desktop/audio_out.hpp"

#include <cstdio>
#include <vector>

namespace mode13::host {

std::unique_ptr<AudioOut> AudioOut::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "mode13: no sound (%s); playing silently\n", SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    std::fprintf(stderr, "mode13: no sound device (%s); playing silently\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioOut> out(new AudioOut(device));
  out->queue_silence(kLeadSamples);
  SDL_PauseAudioDevice(device, 0);
  return out;
}

AudioOut::~AudioOut() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOut::queue_silence(int samples) {
  const std::vector<std::int16_t> silence(static_cast<std::size_t>(samples), 0);
  SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * 2));
}

void AudioOut::queue(std::span<const std::int16_t> samples) {
  const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / 2);
  if (queued > kMaxQueuedSamples) {
    SDL_ClearQueuedAudio(device_);
    queue_silence(kLeadSamples);
  } else if (queued == 0) {
    queue_silence(kLeadSamples);  // the device ran dry (the show was held up): lead again
  }
  if (!samples.empty())
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

}  // namespace mode13::host
