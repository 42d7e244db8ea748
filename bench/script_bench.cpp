// Speed of the script reader: characters taken from a script dense with commands, each command
// read, dispatched and carried out as the scroller step does it. The commands here only write
// settings, so the reading itself is what is measured.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "content/builtin/builtin_image.hpp"
#include "script/command_processor.hpp"
#include "script/script_reader.hpp"

namespace {

using namespace mode13;

void BM_ReadScriptOfCommands(benchmark::State& state) {
  auto show = std::make_unique<Show>();
  read_image(builtin_image(), show->content);
  ShowContent& content = show->content;
  constexpr std::string_view kUnit = "[Tw,3][Tl,0][Tr,319][Tm,1,2,3,4,5,6,7,8]A";
  constexpr std::string_view kEnd = "[END]";
  std::size_t at = 0;
  while (at + kUnit.size() + kEnd.size() <= kScriptSize) {
    std::memcpy(&content.script[at], kUnit.data(), kUnit.size());
    at += kUnit.size();
  }
  std::memcpy(&content.script[at], kEnd.data(), kEnd.size());

  for (auto _ : state) {
    const ScriptChar shown = process_commands(*show, next_script_char(*show));
    if (shown.end) rewind_script(*show);
    benchmark::DoNotOptimize(shown);
  }
  state.counters["chars_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadScriptOfCommands)->Unit(benchmark::kNanosecond);

}  // namespace
