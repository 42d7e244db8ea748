// midi_tune: what the page offers for choosing a MIDI file's notes ([tune] track, channel, voice)
// and what 'mode13 check' says of the file as show.toml now chooses.

#include <array>

#include "authoring/folder/input_file.hpp"
#include "authoring/tune/midi_file.hpp"
#include "authoring/tune/midi_voice.hpp"
#include "tools/studio/diagnostics_json.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

namespace {

constexpr int kChannels = 16;

void write_track(JsonText& json, const authoring::MidiTrack& track, int number) {
  std::array<int, kChannels> notes{};
  for (const auto& e : track.events)
    if (e.kind == authoring::MidiEvent::Kind::note_on) ++notes[e.channel];
  json.begin_object().member("number", number).member("name", track.name);
  int total = 0;
  json.key("channels").begin_array();
  for (int c = 0; c < kChannels; ++c) {
    total += notes[c];
    if (notes[c] > 0)
      json.begin_object().member("channel", c + 1).member("notes", notes[c]).end_object();
  }
  json.end_array().member("notes", total).end_object();
}

}  // namespace

StudioResult midi_tune(const StudioShow& show, const std::string& path) {
  std::string why;
  const auto bytes = show.folder().read(path, authoring::kMaxInputFileBytes, why);
  if (!bytes) return failure(path + ": " + why);
  JsonText json;
  json.begin_object();
  authoring::MidiFile file;
  authoring::MidiError error;
  const bool read = authoring::read_midi_file(*bytes, file, error);
  json.member("ok", read);
  if (read) {
    json.member("format", file.format);
    json.key("tracks").begin_array();
    for (std::size_t i = 0; i < file.tracks.size(); ++i)
      write_track(json, file.tracks[i], static_cast<int>(i) + 1);
    json.end_array();
  }
  json.key("voices").begin_array();
  for (const auto& voice : authoring::kTuneVoices) json.value(voice.name);
  json.end_array();
  // What check says of the file itself: its errors, and the notes on what became the tune.
  const LoadedShow loaded = show.load();
  write_diagnostics(json, loaded.diagnostics, show.name(), &path);
  json.end_object();
  return {json.take(), {}};
}

}  // namespace mode13::studio
