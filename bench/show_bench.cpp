// Speed of the software PC and the show: how long a headless run of the built-in show takes per
// second of show time.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/builtin/builtin_image.hpp"
#include "machine/pc/software_pc.hpp"
#include "show/show_entry.hpp"

namespace {

using namespace mode13;

// Plays the built-in show from its start for state.range(0) seconds of show time.
void BM_HeadlessShowSeconds(benchmark::State& state) {
  const ContentImage image = builtin_image();
  const auto seconds = static_cast<pc::Nanos>(state.range(0));
  for (auto _ : state) {
    auto show = std::make_unique<Show>();
    read_image(image, show->content);
    pc::SoftwarePc pc;
    show->video = &pc;
    show->services = &pc;
    const auto outcome = pc.run([&] { run_show(*show); }, seconds * pc::kNanosPerSecond);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["show_s_per_s"] =
      benchmark::Counter(static_cast<double>(seconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessShowSeconds)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
