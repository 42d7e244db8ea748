/*
 * Each setting takes the same path: the reader hands out its value, its place is noted, its type
 * and range are checked, and only a value that passes is stored as the choice. A refused value
 * gives an error and leaves the choice as it was, and the settings after it are still read. Each
 * t.get() also makes its name known, so this must run before `t` reports its unknown keys.
 */
#include "authoring/settings/tune_settings.hpp"

#include <limits>

#include "authoring/settings/near_names.hpp"
#include "authoring/settings/setting_names.hpp"

namespace mode13::authoring {

namespace {

constexpr int kChannels = 16;
constexpr int kLongestTranspose = 127;  // semitones either way: every key to every other

std::string voice_names_note(std::string_view written) {
  std::vector<std::string_view> names;
  for (const NamedValue& n : kTuneVoices) names.push_back(n.name);
  const std::string near = did_you_mean(written, names, true);
  return near.empty() ? "the names are \"highest\", \"lowest\" and \"last\"" : near;
}

}  // namespace

void read_midi_choice(TableReader& t, SettingsContext& context, ShowToml& out) {
  MidiChoice& choice = out.midi;
  // Only the first call stores a place, so the order of the reads below decides whose it is: track
  // comes before channel, voice and transpose.
  const auto given = [&](const toml::Value& node) {
    if (!out.midi_settings) out.midi_settings = context.place_of(node);
  };
  if (const toml::Value node = t.get("track")) {
    given(node);
    choice.track_at = context.place_of(node);
    if (const auto name = node.string()) {
      if (name->empty())
        context.diagnostics().error(choice.track_at, "tune.track names no track");
      else
        choice.track_name = std::string(*name);
    } else if (node.integer()) {
      // A number outside 1-65535 gets its error from context.integer() and leaves track_number
      // alone.
      if (const auto v =
              context.integer(node, t.name("track"), 1, std::numeric_limits<std::uint16_t>::max()))
        choice.track_number = static_cast<int>(*v);
    } else {
      context.diagnostics().error(choice.track_at,
                                  "tune.track is a track's number (1 the first) or its name");
    }
  }
  if (const toml::Value node = t.get("channel")) {
    given(node);
    choice.channel_at = context.place_of(node);
    if (const auto v = context.integer(node, t.name("channel"), 1, kChannels))
      choice.channel = static_cast<int>(*v);
  }
  if (const toml::Value node = t.get("voice")) {
    given(node);
    const auto name = context.string(node, t.name("voice"));
    // A value of another type has had its error from context.string(), so the name error below
    // needs `name`.
    const auto value = name ? value_of_name(kTuneVoices, *name) : std::nullopt;
    if (value)
      choice.voice = static_cast<MidiVoice>(*value);
    else if (name)
      context.diagnostics().error(
          context.place_of(node),
          "tune.voice \"" + std::string(*name) + "\" is not one of its names",
          voice_names_note(*name));
  }
  if (const toml::Value node = t.get("transpose")) {
    given(node);
    if (const auto v =
            context.integer(node, t.name("transpose"), -kLongestTranspose, kLongestTranspose))
      choice.transpose = static_cast<int>(*v);
  }
}

}  // namespace mode13::authoring
