// Pitch and purity of the speaker's sound as `mode13 run --wav` writes it. For each test tone a
// show plays a song of one long note (255 ticks, 14 s); the WAV's spectrum over 2^19 samples
// (10.9 s) from half a second after the note's start gives the fundamental, to compare with
// 1193180 / divisor, and the energy from 20 Hz to 20 kHz that is no harmonic of it, against the
// fundamental's. The same figures for a naive square wave (the speaker's level taken at each
// sample's instant) show what band-limiting buys.
//
// Usage: speaker-purity [WAV_DIR]   (WAV_DIR keeps the WAV files; a temporary folder otherwise)

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/tone_analysis.hpp"
#include "host/headless/headless_run.hpp"
#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "support/process.hpp"
#include "support/song_builder.hpp"
#include "support/wav_file.hpp"

namespace {

using namespace mode13;

struct Tone {
  const char* name;
  std::uint8_t octave;
  std::uint8_t stored_semitone;
  std::uint16_t frequency;  // what the tune player asks for
};

constexpr Tone kTones[] = {
    {"C1", 0, 1, 33},
    {"A4", 3, 10, 440},
    {"C8", 7, 1, 4186},
    {"B9", 8, 12, 15803},
};

constexpr std::size_t kWindow = std::size_t{1} << 19;
constexpr double kRate = pc::SpeakerSynth::kSampleRate;

// Where the note starts: the first sample that is clearly not silence.
std::size_t onset(const std::vector<std::int16_t>& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > 1000) return i;
  return s.size();
}

// A square of `divisor` timer clocks at +-0.4 of full scale, its level taken at each sample's
// instant: high for the first (divisor + 1) / 2 clocks of every period.
std::vector<double> naive_square(std::uint32_t divisor) {
  std::vector<double> s(kWindow);
  for (std::size_t n = 0; n < kWindow; ++n) {
    const std::uint64_t clock = n * kTimerInputHz / pc::SpeakerSynth::kSampleRate;
    s[n] = clock % divisor < (divisor + 1) / 2 ? 0.4 : -0.4;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  testing::TempDir temp;
  const std::string dir = argc > 1 ? argv[1] : temp.path();
  std::filesystem::create_directories(dir);
  std::printf("%-4s %6s %8s %12s %12s %9s %14s %14s\n", "note", "Hz", "divisor", "expected Hz",
              "measured Hz", "error %", "non-harm. dB", "naive sq. dB");
  bool all_good = true;
  for (const Tone& tone : kTones) {
    const Song song = testing::song_of({{tone.octave, tone.stored_semitone, 0, 12287}});
    auto show = testing::builtin_show_with(song, 1);
    host::SessionOptions session;
    session.stop_after = 16 * pc::kNanosPerSecond;
    host::HeadlessOutputs outputs;
    outputs.wav_path = dir + "/" + tone.name + ".wav";
    host::run_headless(*show, session, outputs);
    const testing::WavSound wav = testing::parse_wav(testing::read_file(outputs.wav_path));

    const std::size_t start = onset(wav.samples) + static_cast<std::size_t>(kRate / 2);
    if (start + kWindow > wav.samples.size()) {
      std::fprintf(stderr, "%s: the note is too short to measure\n", tone.name);
      return 1;
    }
    std::vector<double> window(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) window[i] = wav.samples[start + i] / 32768.0;

    const std::uint16_t divisor = pc::divisor_for_frequency(tone.frequency);
    const double expected = static_cast<double>(kTimerInputHz) / divisor;
    const auto synth = bench::analyse_tone(bench::power_spectrum(window), kWindow, kRate, expected);
    const auto naive =
        bench::analyse_tone(bench::power_spectrum(naive_square(divisor)), kWindow, kRate, expected);
    const double error = 100 * (synth.fundamental_hz - expected) / expected;
    std::printf("%-4s %6u %8u %12.4f %12.4f %9.5f %14.1f %14.1f\n", tone.name, tone.frequency,
                divisor, expected, synth.fundamental_hz, error, synth.non_harmonic_db,
                naive.non_harmonic_db);
    all_good = all_good && std::abs(error) <= 0.05 &&
               (tone.frequency < 4000 || synth.non_harmonic_db <= -60);
  }
  std::printf("%s\n", all_good ? "pitch within 0.05%, non-harmonic energy at least 60 dB down"
                               : "GOALS MISSED");
  return all_good ? 0 : 1;
}
