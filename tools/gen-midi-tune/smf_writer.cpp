/*
 * Packs notes, meta events and headers into byte strings in memory. Each event ends in
 * Track::event, which appends the delta time and the bytes and moves the track's tick forward.
 * Notes go there through channel_message, which may drop a repeated status byte; meta events go
 * there directly. Since the tick always stands at the last event, notes and end_at can turn
 * absolute times into deltas.
 */
#include "tools/gen-midi-tune/smf_writer.hpp"

#include <algorithm>

namespace mode13::smf {

namespace {

// Takes the lowest `bytes` bytes, highest first, and drops bits above them: be(500000, 3) gives 07
// A1 20.
std::string be(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

std::string bytes_of(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

}  // namespace

// Built from the last byte backwards, so zero still yields one byte. For 200, the low seven bits
// give 48h, then the remaining 1 goes in front as 81h: 81 48.
std::string number(std::uint32_t value) {
  std::string out(1, static_cast<char>(value & 0x7F));
  for (value >>= 7; value > 0; value >>= 7)
    out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return out;
}

Track& Track::event(std::uint32_t delta, std::string_view bytes) {
  tick_ += delta;
  data_ += number(delta);
  data_ += bytes;
  return *this;
}

Track& Track::channel_message(std::uint32_t delta, int status, std::string_view data) {
  std::string bytes;
  // last_status_ starts at 0, which no channel status equals, so a track's first channel message
  // carries its status byte even with running status.
  if (!running_status_ || status != last_status_) bytes += static_cast<char>(status);
  last_status_ = status;
  bytes += data;
  return event(delta, bytes);
}

Track& Track::note_on(std::uint32_t delta, int channel, int key, int velocity) {
  return channel_message(delta, 0x90 | channel, bytes_of({key, velocity}));
}

Track& Track::note_off(std::uint32_t delta, int channel, int key, bool as_note_on) {
  if (as_note_on) return channel_message(delta, 0x90 | channel, bytes_of({key, 0}));
  return channel_message(delta, 0x80 | channel, bytes_of({key, 64}));
}

Track& Track::notes(const std::vector<Note>& notes, int velocity, bool offs_as_note_on) {
  struct Timed {
    std::uint32_t tick;
    bool on;
    // Points into the caller's vector, which stays unchanged during the call.
    const Note* note;
  };
  std::vector<Timed> events;
  for (const Note& n : notes) {
    events.push_back({n.start, true, &n});
    events.push_back({n.start + n.length, false, &n});
  }
  // Ends sort first at a shared tick so that a key struck again at once is released before it
  // sounds anew. Stability keeps the caller's order among the remaining ties, such as the notes of
  // a chord.
  std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) {
    return a.tick != b.tick ? a.tick < b.tick : !a.on && b.on;
  });
  for (const Timed& e : events) {
    // tick_ moves with each event written below. The test keeps the unsigned subtraction from
    // wrapping when a note lies before the track's current tick.
    const std::uint32_t delta = e.tick > tick_ ? e.tick - tick_ : 0;
    if (e.on)
      note_on(delta, e.note->channel, e.note->key, velocity);
    else
      note_off(delta, e.note->channel, e.note->key, offs_as_note_on);
  }
  return *this;
}

Track& Track::meta(std::uint32_t delta, int type, std::string_view data) {
  return event(delta, bytes_of({0xFF, type}) + number(static_cast<std::uint32_t>(data.size())) +
                          std::string(data));
}

Track& Track::tempo(std::uint32_t delta, std::uint32_t microseconds_per_quarter) {
  return meta(delta, 0x51, be(microseconds_per_quarter, 3));
}

Track& Track::time_signature(std::uint32_t delta, int beats, int denominator_power) {
  // 24 MIDI clocks a metronome click, 8 32nd notes a quarter.
  return meta(delta, 0x58, bytes_of({beats, denominator_power, 24, 8}));
}

// Adds no end-of-track event, so end or end_at has to come first for the chunk to carry one.
std::string Track::chunk() const {
  return "MTrk" + be(static_cast<std::uint32_t>(data_.size()), 4) + data_;
}

std::string header(int format, int tracks, int division) {
  // The 6 is the byte length of the three 2-byte fields that follow.
  return "MThd" + be(6, 4) + be(static_cast<std::uint32_t>(format), 2) +
         be(static_cast<std::uint32_t>(tracks), 2) + be(static_cast<std::uint32_t>(division), 2);
}

std::string file(int format, int division, const std::vector<Track>& tracks) {
  std::string out = header(format, static_cast<int>(tracks.size()), division);
  for (const Track& t : tracks) out += t.chunk();
  return out;
}

}  // namespace mode13::smf
