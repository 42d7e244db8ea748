#pragma once

// Standard MIDI Files written byte by byte: header and track chunks, delta times as
// variable-length numbers, channel messages with or without running status, meta events. Made for
// the example show's generator, and for tests that need small files, whole or damaged.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mode13::smf {

// A variable-length number: seven bits a byte, most significant first, the high bit set on all
// but the last.
std::string number(std::uint32_t value);

// A note at its own time: channel 0-15, MIDI key, start and length in ticks from the track's
// start.
struct Note {
  int channel, key;
  std::uint32_t start, length;
};

class Track {
 public:
  // With running status, a channel message whose status repeats the last one leaves it out.
  explicit Track(bool running_status = false) : running_status_(running_status) {}

  // Any event after `delta` ticks, its bytes as given.
  Track& event(std::uint32_t delta, std::string_view bytes);
  Track& note_on(std::uint32_t delta, int channel, int key, int velocity = 100);
  // A note off written as 8nh, or as a note on of velocity 0 (which running status shortens).
  Track& note_off(std::uint32_t delta, int channel, int key, bool as_note_on = false);
  Track& channel_message(std::uint32_t delta, int status, std::string_view data);
  Track& meta(std::uint32_t delta, int type, std::string_view data);
  Track& name(std::uint32_t delta, std::string_view text) { return meta(delta, 0x03, text); }
  Track& tempo(std::uint32_t delta, std::uint32_t microseconds_per_quarter);
  Track& time_signature(std::uint32_t delta, int beats, int denominator_power);
  Track& end(std::uint32_t delta = 0) { return meta(delta, 0x2F, {}); }

  // The notes' on and off events in the order of their ticks, after what the track holds (a
  // note that would begin before it begins right after it); at one tick the notes that end come
  // before those that begin.
  Track& notes(const std::vector<Note>& notes, int velocity = 100, bool offs_as_note_on = false);
  // The end of track at `tick` from the track's start, or right after its last event.
  Track& end_at(std::uint32_t tick) { return end(tick > tick_ ? tick - tick_ : 0); }

  const std::string& data() const { return data_; }
  // "MTrk", the data's length, the data.
  std::string chunk() const;

 private:
  bool running_status_;
  int last_status_ = 0;
  std::uint32_t tick_ = 0;  // of the last event
  std::string data_;
};

// "MThd" with format, number of tracks and time division (ticks per quarter note, or an SMPTE
// word with the high bit set).
std::string header(int format, int tracks, int division);

// A whole file of the given tracks.
std::string file(int format, int division, const std::vector<Track>& tracks);

}  // namespace mode13::smf
