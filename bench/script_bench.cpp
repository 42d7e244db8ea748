// Speed of the script reader: characters taken from a script dense with commands, each command
// read, dispatched and carried out as the scroller step does it. The commands here only write
// settings, so the reading itself is what is measured.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/repeated_script.hpp"
#include "content/builtin/builtin_image.hpp"
#include "script/command_processor.hpp"
#include "script/script_reader.hpp"
#include "show/show.hpp"

namespace {

using namespace mode13;

void BM_ReadScriptOfCommands(benchmark::State& state) {
  auto show = std::make_unique<Show>();
  read_image(builtin_image(), show->content);
  bench::fill_script(show->content, "[Tw,3][Tl,0][Tr,319][Tm,1,2,3,4,5,6,7,8]A");

  for (auto _ : state) {
    const ScriptChar shown = process_commands(
        show->command_context(), next_script_char(show->script_reader, show->content.script));
    if (shown.end) rewind_script(show->script_reader);
    benchmark::DoNotOptimize(shown);
  }
  state.counters["chars_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadScriptOfCommands)->Unit(benchmark::kNanosecond);

}  // namespace
