// Cost of the speaker's synthesis: one second of sound, taken at each of the 70 refreshes of that
// second as a host does, for a steady tone and for a tune that changes note at every tick.

#include <benchmark/benchmark.h>

#include <vector>

#include "machine/pc/pit_speaker.hpp"
#include "machine/pc/speaker_synth.hpp"

namespace {

using namespace mode13;

constexpr std::uint64_t kRefreshes = 70;

// Times the synthesis of the first second of `speaker`'s sound.
void time_one_second(benchmark::State& state, const pc::PitSpeaker& speaker) {
  std::vector<std::int16_t> out;
  out.reserve(pc::SpeakerSynth::kSampleRate);
  for (auto _ : state) {
    out.clear();
    pc::SpeakerSynth synth;
    for (std::uint64_t k = 1; k <= kRefreshes; ++k)
      synth.render_to(speaker, k * pc::kNanosPerSecond / kRefreshes, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sound_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A steady tone of state.range(0) Hz for the whole second.
void BM_SpeakerSynthToneSecond(benchmark::State& state) {
  pc::PitSpeaker speaker;
  speaker.set_divisor(0, pc::divisor_for_frequency(static_cast<std::uint16_t>(state.range(0))));
  speaker.set_port61(0, pc::kPort61Gate | pc::kPort61SpeakerData);
  time_one_second(state, speaker);
}
BENCHMARK(BM_SpeakerSynthToneSecond)->Arg(33)->Arg(440)->Arg(4186)->Arg(15803);

// 18 notes climbing through the octaves, one per tick, silent for the last part of each.
void BM_SpeakerSynthTuneSecond(benchmark::State& state) {
  pc::PitSpeaker speaker;
  for (std::uint64_t k = 1; k <= 18; ++k) {
    const pc::Nanos t = pc::tick_ns(k);
    speaker.set_divisor(t, pc::divisor_for_frequency(static_cast<std::uint16_t>(33 << (k % 9))));
    speaker.set_port61(t, pc::kPort61Gate | pc::kPort61SpeakerData);
    speaker.set_port61(t + pc::tick_ns(1) * 3 / 4, 0);
  }
  time_one_second(state, speaker);
}
BENCHMARK(BM_SpeakerSynthTuneSecond);

}  // namespace
