/*
 * Plays 16-bit mono samples through SDL's audio queue. Opening gives a running device or a null
 * pointer; from then on the lead keeper turns each batch into pieces that `put` queues. The
 * `SdlLibrary` is held by reference and must outlive the object.
 */
#include "host/desktop/audio_out.hpp"

#include <cstdio>
#include <cstdlib>

#include "host/desktop/alsa_messages.hpp"

namespace mode13::host {

namespace {

void say_no_sound(const std::string& program) {
  std::fprintf(stderr, "%s: no sound device; the show plays without sound\n", program.c_str());
}

}  // namespace

std::unique_ptr<AudioOut> AudioOut::open(const SdlLibrary& sdl, const std::string& program) {
  quieten_alsa_messages();
  if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
    say_no_sound(program);
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceBlock;
  // The last 0 allows no changes: SDL converts for a device with another format, so a queued
  // sample stays two bytes, as `queued()` assumes.
  const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    say_no_sound(program);
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<AudioOut> out(new AudioOut(sdl, device, program));
  if (std::getenv("MODE13_AUDIO_STATS")) out->stats_.emplace();
  // SDL opens a device paused, so these pieces wait in the queue until it is unpaused below.
  out->keeper_.lead([&out](std::span<const std::int16_t> piece) { out->put(piece); });
  sdl.PauseAudioDevice(device, 0);
  return out;
}

AudioOut::~AudioOut() {
  sdl_.CloseAudioDevice(device_);
  sdl_.QuitSubSystem(SDL_INIT_AUDIO);
  if (stats_)
    std::fprintf(stderr, "%s: sound queue %s; %llu underruns\n", program_.c_str(),
                 stats_->summary().c_str(), static_cast<unsigned long long>(keeper_.underruns()));
}

void AudioOut::put(std::span<const std::int16_t> samples) {
  if (!samples.empty())
    sdl_.QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void AudioOut::queue(std::span<const std::int16_t> samples) {
  keeper_.keep(queued(), samples, [this](std::span<const std::int16_t> piece) { put(piece); });
  if (!stats_) return;
  // The queue's length is read again here, so it includes the samples just put.
  if (keeper_.steady())
    stats_->add(queued(), kSampleRate);
  else
    stats_->settling();
}

}  // namespace mode13::host
