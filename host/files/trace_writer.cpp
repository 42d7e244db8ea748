/*
 * Writes each trace event as one JSON object on its own line, looking up the event's name and its
 * field names in a table by kind. A key_read at t 5 with a = 30 and b = 97 gives
 * {"t":5,"ev":"key_read","scan":30,"char":97}.
 */
#include "host/files/trace_writer.hpp"

#include <iterator>

namespace mode13::host {

namespace {

struct EventFormat {
  const char* name;
  const char* field_a;  // nullptr: no fields
  const char* field_b;
};

// Indexed by TraceKind.
constexpr EventFormat kFormats[] = {
    {"retrace", "frame", nullptr},
    {"tick", "n", nullptr},
    {"speaker_divisor", "divisor", nullptr},
    {"speaker_on", nullptr, nullptr},
    {"speaker_off", nullptr, nullptr},
    {"mode", "mode", nullptr},
    {"screen_off", nullptr, nullptr},
    {"screen_on", nullptr, nullptr},
    {"handler_installed", nullptr, nullptr},
    {"handler_restored", nullptr, nullptr},
    {"key_read", "scan", "char"},
    {"stdout", "byte", nullptr},
    {"exit", "code", nullptr},
};
// Catches a missing or surplus row, but not rows out of order, which would mislabel events.
static_assert(std::size(kFormats) == static_cast<std::size_t>(pc::TraceKind::exit) + 1);

}  // namespace

void TraceWriter::record(const pc::TraceEvent& e) {
  const EventFormat& f = kFormats[static_cast<std::size_t>(e.kind)];
  std::fprintf(out_, "{\"t\":%llu,\"ev\":\"%s\"", static_cast<unsigned long long>(e.t), f.name);
  // A null name leaves the event's value out of the line.
  if (f.field_a)
    std::fprintf(out_, ",\"%s\":%llu", f.field_a, static_cast<unsigned long long>(e.a));
  if (f.field_b)
    std::fprintf(out_, ",\"%s\":%llu", f.field_b, static_cast<unsigned long long>(e.b));
  std::fputs("}\n", out_);
}

}  // namespace mode13::host
