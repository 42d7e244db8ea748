// Speed and size of the TOML reader that show.toml is read with: a show.toml of about a megabyte
// (100 000 settings in 1000 tables) read whole; 10 000 lists or inline tables nested in one
// another, read as they are (no bound) or refused at show.toml's bound of 16. Each reports the
// most memory the read held at once, as a multiple of the text ("memory_x_text").
//
// A program of its own: it counts every allocation it makes, which would weigh on the others.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "authoring/toml/reader.hpp"

namespace {

// What the program holds now, and the most it has held since the last reset().
struct Allocations {
  std::size_t now = 0;
  std::size_t peak = 0;
  void reset() { peak = now; }
};

Allocations& allocations() {
  static Allocations counted;
  return counted;
}

// Each block carries its size before it, for the count when it is freed.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  Allocations& a = allocations();
  a.now += size;
  if (a.now > a.peak) a.peak = a.now;
  return block + kHeader;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kHeader;
  allocations().now -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

using namespace mode13;

// 1000 tables of 100 settings each, integers, strings, booleans and short lists in turn: about a
// megabyte.
std::string megabyte_of_settings() {
  std::string text;
  for (int t = 0; t < 1000; ++t) {
    text.append("[table_").append(std::to_string(t)).append("]\n");
    for (int k = 0; k < 100; ++k) {
      text.append("s").append(std::to_string(k)).append(" = ");
      switch (k % 4) {
        case 0:
          text.append(std::to_string(t * 7 + k));
          break;
        case 1:
          text.append("\"t").append(std::to_string(k)).append("\"");
          break;
        case 2:
          text.append("true");
          break;
        default:
          text.append("[1, 2]");
      }
      text.append("\n");
    }
  }
  return text;
}

std::string nested_lists(int depth) {
  return std::string("a = ").append(depth, '[').append("1").append(depth, ']').append("\n");
}

std::string nested_tables(int depth) {
  std::string text = "a = ";
  for (int k = 0; k < depth; ++k) text += "{ b = ";
  return text.append("1").append(depth, '}').append("\n");
}

void read_text(benchmark::State& state, const std::string& text, int most_nesting, bool refused) {
  toml::ReadOptions options;
  options.name = "show.toml";
  options.most_nesting = most_nesting;
  std::size_t peak = 0;
  for (auto _ : state) {
    allocations().reset();
    const std::size_t before = allocations().now;
    toml::Problem problem;
    std::optional<toml::Document> document = toml::read(text, problem, options);
    if (document.has_value() == refused) state.SkipWithError(problem.message.c_str());
    peak = std::max(peak, allocations().peak - before);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["memory_x_text"] = static_cast<double>(peak) / static_cast<double>(text.size());
}

void BM_TomlMegabyteOf100000Settings(benchmark::State& state) {
  static const std::string text = megabyte_of_settings();
  read_text(state, text, 16, false);
}
BENCHMARK(BM_TomlMegabyteOf100000Settings)->Unit(benchmark::kMillisecond);

void BM_TomlNestedLists(benchmark::State& state) {
  const std::string text = nested_lists(static_cast<int>(state.range(0)));
  read_text(state, text, static_cast<int>(state.range(1)), state.range(1) != 0);
}
BENCHMARK(BM_TomlNestedLists)
    ->ArgNames({"depth", "bound"})
    ->Args({10000, 0})
    ->Args({10000, 16})
    ->Unit(benchmark::kMillisecond);

void BM_TomlNestedInlineTables(benchmark::State& state) {
  const std::string text = nested_tables(static_cast<int>(state.range(0)));
  read_text(state, text, static_cast<int>(state.range(1)), state.range(1) != 0);
}
BENCHMARK(BM_TomlNestedInlineTables)
    ->ArgNames({"depth", "bound"})
    ->Args({10000, 0})
    ->Args({10000, 16})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
