#include "authoring/tune/midi_voice.hpp"

#include <array>
#include <bitset>
#include <map>
#include <set>

namespace mode13::authoring {

namespace {

constexpr int kChannels = 16;
constexpr int kKeys = 128;

// The notes that sound at one moment, by channel and key.
class SoundingNotes {
 public:
  // A note struck; a key that sounds already on that channel is struck again.
  void strike(int channel, int key) {
    release(channel, key);
    Note& n = notes_[channel][key];
    n = {++strikes_, false};
    keys_.insert(key);
    by_strike_[n.strike] = key;
  }

  void release(int channel, int key) {
    Note& n = notes_[channel][key];
    if (n.strike == 0) return;
    keys_.erase(keys_.find(key));
    by_strike_.erase(n.strike);
    n = {};
  }

  bool silent() const { return keys_.empty(); }

  int chosen(MidiVoice voice) const {
    switch (voice) {
      case MidiVoice::lowest:
        return *keys_.begin();
      case MidiVoice::last:
        return by_strike_.rbegin()->second;
      case MidiVoice::highest:
        break;
    }
    return *keys_.rbegin();
  }

  // Marks the notes of `key` as heard; the number newly heard.
  int hear(int key) {
    int newly = 0;
    for (auto& channel : notes_) {
      Note& n = channel[key];
      if (n.strike != 0 && !n.heard) {
        n.heard = true;
        ++newly;
      }
    }
    return newly;
  }

 private:
  struct Note {
    std::uint64_t strike = 0;  // 0: silent; else the how-manieth note struck
    bool heard = false;
  };
  std::array<std::array<Note, kKeys>, kChannels> notes_{};
  std::multiset<int> keys_;                 // the sounding keys, once per channel
  std::map<std::uint64_t, int> by_strike_;  // the sounding notes in the order struck
  std::uint64_t strikes_ = 0;
};

class VoiceBuilder {
 public:
  explicit VoiceBuilder(MidiVoice voice) : voice_(voice) {}

  void event(const MidiEvent& e) {
    if (e.kind == MidiEvent::Kind::note_on) {
      sounding_.strike(e.channel, e.key);
      struck_.set(e.key);
      ++out_.notes;
    } else {
      sounding_.release(e.channel, e.key);
    }
  }

  // After all the events at `tick`: the voice from there on.
  void settle(std::uint64_t tick) {
    const int key = sounding_.silent() ? VoicePart::kRest : sounding_.chosen(voice_);
    const bool struck_again =
        key != VoicePart::kRest && struck_.test(static_cast<std::size_t>(key));
    struck_.reset();
    if (key != VoicePart::kRest) out_.notes_heard += sounding_.hear(key);
    if (!out_.parts.empty() && out_.parts.back().key == key && !struck_again) return;
    // A part that would last no tick gives way to the one that follows it.
    if (!out_.parts.empty() && out_.parts.back().start == tick) out_.parts.pop_back();
    if (!out_.parts.empty() && out_.parts.back().key == key && !struck_again) return;
    out_.parts.push_back({tick, key});
  }

  SingleVoice finish(std::uint64_t end) {
    if (!out_.parts.empty() && out_.parts.back().start >= end) out_.parts.pop_back();
    out_.end = end;
    return std::move(out_);
  }

 private:
  MidiVoice voice_;
  SoundingNotes sounding_;
  std::bitset<kKeys> struck_;  // keys struck at the current tick
  SingleVoice out_;
};

}  // namespace

SingleVoice single_voice(const MidiTrack& track, std::uint16_t channels, MidiVoice voice) {
  VoiceBuilder builder(voice);
  builder.settle(0);  // a rest until the first note
  const auto& events = track.events;
  for (std::size_t i = 0; i < events.size();) {
    const std::uint64_t tick = events[i].tick;
    for (; i < events.size() && events[i].tick == tick; ++i) {
      const MidiEvent& e = events[i];
      const bool note = e.kind == MidiEvent::Kind::note_on || e.kind == MidiEvent::Kind::note_off;
      if (note && (channels >> e.channel & 1) != 0) builder.event(e);
    }
    // What the events at the track's end begin never sounds.
    if (tick < track.end_tick) builder.settle(tick);
  }
  return builder.finish(track.end_tick);
}

}  // namespace mode13::authoring
