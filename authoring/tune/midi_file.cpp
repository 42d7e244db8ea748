/*
 * Reads a Standard MIDI File from a byte span into a MidiFile, or stops at the first damage with
 * an offset and a message. The header is decoded first, since it gives the number of tracks to
 * expect and where the chunks start; then chunks are walked by their claimed lengths, and each
 * "MTrk" chunk is read event by event. Lengths are checked against the bytes left before data is
 * touched, so the plain indexing further in relies on checks made earlier. Positions are offsets
 * from the start of the file throughout, which lets an error name the exact byte.
 */
#include "authoring/tune/midi_file.hpp"

#include <cstdio>
#include <string_view>

#include "authoring/diagnostics/diagnostics.hpp"
#include "content/utf8.hpp"

namespace mode13::authoring {

namespace {

constexpr std::size_t kChunkHeaderSize = 8;  // four letters, a 32-bit big-endian length
constexpr std::size_t kHeaderDataSize = 6;   // format, tracks, division: 16 bits each
// Four bytes of seven bits give at most 28 bits, 0FFFFFFFh, so a number always fits the 32-bit
// value it is gathered in.
constexpr int kLongestNumber = 4;            // bytes of a variable-length number
constexpr std::size_t kLongestName = 64;     // characters of a track name kept for messages

constexpr std::uint8_t kMeta = 0xFF;
// Also the bound below which a status is a channel message, 80h to EFh.
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7;
constexpr std::uint8_t kTrackName = 0x03;
constexpr std::uint8_t kEndOfTrack = 0x2F;
constexpr std::uint8_t kSetTempo = 0x51;
constexpr std::uint8_t kTimeSignature = 0x58;

std::string hex_byte(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "%02Xh", static_cast<unsigned>(b));
  return text;
}

// The channel messages by their status's high four bits, 8 to E.
constexpr const char* kChannelMessages[7] = {
    "note-off",       "note-on",          "key pressure", "control change",
    "program change", "channel pressure", "pitch bend",
};

// Masking with E0h puts Cxh and Dxh, program change and channel pressure, in one case: C5h gives
// C0h, so 1 byte, while 93h gives 80h, so 2.
int data_bytes_of(std::uint8_t status) {
  return (status & 0xE0) == 0xC0 ? 1 : 2;
}

// A name as it reads in messages: UTF-8 kept, any other byte taken as Latin-1, control characters
// and the padding that some sequencers leave at the end dropped.
std::string track_name(std::span<const std::uint8_t> bytes) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string name;
  std::size_t characters = 0;
  // The limit counts characters read, including control characters that are then dropped, so a
  // name can come out shorter than 64 even when it was cut.
  for (std::size_t pos = 0; pos < raw.size() && characters < kLongestName; ++characters) {
    char32_t c = 0;
    // A byte that starts no valid UTF-8 sequence is taken alone as the code point of the same
    // number: a lone E9h becomes U+00E9, written as two bytes.
    if (const auto cp = next_code_point(raw, pos))
      c = *cp;
    else
      c = static_cast<unsigned char>(raw[pos++]);
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) append_utf8(name, c);
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Holds references to the caller's file and error and a view of the bytes, so all three must
// outlive it. Its methods return false once the error is set, and callers pass that straight up.
class SmfReader {
 public:
  SmfReader(std::span<const std::uint8_t> bytes, MidiFile& file, MidiError& error)
      : bytes_(bytes), file_(file), error_(error) {}

  bool read() {
    file_ = MidiFile{};
    if (!header()) return false;
    std::size_t pos = header_end_;
    // Only "MTrk" chunks count toward the announced number, as others add nothing to the list.
    // Bytes after the last announced track are not looked at.
    while (file_.tracks.size() < announced_tracks_) {
      const std::size_t left = bytes_.size() - pos;
      if (left == 0)
        return fail(pos, "the header announces " + count_of(announced_tracks_, "track") +
                             ", but the file ends after " + std::to_string(file_.tracks.size()) +
                             ": expected another track chunk \"MTrk\"");
      if (left < kChunkHeaderSize)
        return fail(pos, "the file ends inside a chunk header: expected 8 bytes, " +
                             std::to_string(left) + " remain");
      const std::size_t length = be32(pos + 4);
      const std::size_t data = pos + kChunkHeaderSize;
      // Compared with the bytes left instead of adding the length to the position, so a huge
      // claimed length cannot wrap around. This also keeps the next position within the file,
      // which the subtraction at the top of the loop needs.
      if (length > bytes_.size() - data)
        return fail(pos, "the chunk \"" + chunk_type(pos) + "\" claims " + std::to_string(length) +
                             " bytes, but the file ends " + std::to_string(bytes_.size() - data) +
                             " bytes after its header");
      if (chunk_type(pos) == "MTrk") {
        // The track joins the list before it is read, so after a failure the file still holds the
        // tracks up to and including the damaged one.
        file_.tracks.push_back({pos, {}, {}, 0});
        if (!track(data, data + length, file_.tracks.back())) return false;
      }
      pos = data + length;  // chunks of other types are skipped
    }
    return true;
  }

 private:
  bool fail(std::size_t offset, std::string message) {
    error_ = {offset, std::move(message)};
    return false;
  }

  // Does no bounds check: the caller makes sure that four bytes are there.
  std::uint32_t be32(std::size_t at) const {
    return static_cast<std::uint32_t>(bytes_[at]) << 24 | bytes_[at + 1] << 16 |
           bytes_[at + 2] << 8 | bytes_[at + 3];
  }
  int be16(std::size_t at) const { return bytes_[at] << 8 | bytes_[at + 1]; }

  // Unprintable bytes become '?' to keep messages readable. No other type can be mistaken for
  // "MTrk" this way, as that has no '?' in it.
  std::string chunk_type(std::size_t at) const {
    std::string type;
    for (std::size_t i = at; i < at + 4; ++i) {
      const std::uint8_t b = bytes_[i];
      type += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '?';
    }
    return type;
  }

  bool header() {
    static constexpr std::uint8_t kMagic[4] = {'M', 'T', 'h', 'd'};
    for (std::size_t i = 0; i < 4; ++i)
      if (i >= bytes_.size() || bytes_[i] != kMagic[i])
        return fail(0, "not a Standard MIDI File: expected \"MThd\"");
    // From here on the 14 bytes read at fixed offsets below are known to exist.
    if (bytes_.size() < kChunkHeaderSize + kHeaderDataSize)
      return fail(bytes_.size(), "the file ends inside its header: expected 14 bytes");
    const std::size_t length = be32(4);
    if (length < kHeaderDataSize)
      return fail(4, "the header claims " + std::to_string(length) +
                         " bytes: expected at least 6 (format, tracks, division)");
    if (length > bytes_.size() - kChunkHeaderSize)
      return fail(4, "the header claims " + std::to_string(length) + " bytes, but the file ends " +
                         std::to_string(bytes_.size() - kChunkHeaderSize) +
                         " bytes after its header");
    // Taken from the claimed length, not the fixed 6, so a longer header has its extra bytes
    // skipped.
    header_end_ = kChunkHeaderSize + length;
    file_.format = be16(8);
    if (file_.format == 2)
      return fail(8,
                  "format 2, a set of independent patterns: expected format 0 or 1, tracks "
                  "that play together");
    if (file_.format > 2)
      return fail(8, "format " + std::to_string(file_.format) + ": expected format 0 or 1");
    announced_tracks_ = static_cast<std::size_t>(be16(10));
    if (announced_tracks_ == 0) return fail(10, "no tracks announced: expected 1 or more");
    TimeDivision& d = file_.division;
    if (bytes_[12] & 0x80) {
      // SMPTE: the frame rate negated in the high byte, the ticks per frame in the low one.
      d.smpte = true;
      // The byte is a negative number in two's complement: E7h is 231, and 256 - 231 gives 25
      // frames a second.
      d.frames_per_second = 256 - bytes_[12];
      d.ticks_per_frame = bytes_[13];
      const int fps = d.frames_per_second;
      if (fps != 24 && fps != 25 && fps != 29 && fps != 30)
        return fail(12, "SMPTE time of " + std::to_string(fps) +
                            " frames a second: expected 24, 25, 29 or 30");
      if (d.ticks_per_frame == 0)
        return fail(13, "SMPTE time of 0 ticks a frame: expected 1 or more");
    } else {
      d.ticks_per_quarter = be16(12);
      if (d.ticks_per_quarter == 0) return fail(12, "0 ticks per quarter note: expected 1 or more");
    }
    return true;
  }

  // A variable-length number: seven bits a byte, the high bit set on all but the last.
  bool number(std::size_t& pos, std::size_t end, std::uint32_t& value) {
    const std::size_t start = pos;
    value = 0;
    for (int i = 0; i < kLongestNumber; ++i) {
      if (pos >= end)
        return fail(pos, "the track ends inside a variable-length number: expected " +
                             std::string(i == 0 ? "a byte" : "another byte"));
      const std::uint8_t b = bytes_[pos++];
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return fail(start,
                "a variable-length number runs on past four bytes: expected its last "
                "byte (below 80h) by byte " +
                    std::to_string(start + kLongestNumber - 1));
  }

  // `count` bytes of an event's data, which must lie inside the track.
  bool data(std::size_t pos, std::size_t end, std::size_t count, const std::string& what) {
    // `pos` must not be past `end`, or the unsigned subtraction would wrap.
    if (count > end - pos)
      return fail(pos, "the track ends inside " + what + ": expected " +
                           count_of(count, "more byte") + ", " + std::to_string(end - pos) +
                           " remain");
    return true;
  }

  bool track(std::size_t pos, std::size_t end, MidiTrack& out) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;  // the last channel status; 0 before the first
    bool named = false;
    while (pos < end) {
      std::uint32_t delta = 0;
      if (!number(pos, end, delta)) return false;
      // Deltas add up over all events, kept or not, so the tick of a note includes the time before
      // skipped events. The end tick is set before the event is read, and so includes the delta of
      // the end of track event.
      tick += delta;
      out.end_tick = tick;
      if (pos >= end) return fail(pos, "the track ends after a delta time: expected an event");
      std::uint8_t status = bytes_[pos];
      if (status & 0x80) {
        ++pos;
      } else if (running == 0) {
        return fail(pos, "found " + hex_byte(status) +
                             " where an event begins: expected a status byte (80h-FFh), as no "
                             "channel message came before it to repeat");
      } else {
        // The byte is left unread, because it is already the first data byte of the repeated
        // message.
        status = running;
      }
      // A status taken from `running` is always below F0h, so the branches after this one see only
      // a status byte just read, and `pos - 1` in the error points at it.
      if (status < kSysEx) {
        running = status;
        if (!channel_message(pos, end, status, tick, out)) return false;
      } else if (status == kMeta) {
        bool ended = false;
        if (!meta_event(pos, end, tick, out, named, ended)) return false;
        // The caller goes on from the chunk's claimed length, so leaving early does not disturb
        // the next chunk.
        if (ended) return true;  // anything after the end of track is not part of it
      } else if (status == kSysEx || status == kSysExEscape) {
        std::uint32_t length = 0;
        if (!number(pos, end, length) || !data(pos, end, length, "a SysEx event")) return false;
        pos += length;
      } else {
        return fail(pos - 1, hex_byte(status) +
                                 " is no event of a MIDI file: expected a channel message "
                                 "(80h-EFh), a meta event (FFh) or SysEx (F0h, F7h)");
      }
    }
    return true;
  }

  bool channel_message(std::size_t& pos, std::size_t end, std::uint8_t status, std::uint64_t tick,
                       MidiTrack& out) {
    // The status is 80h to EFh here, which keeps the index within 0 to 6.
    const std::string what = std::string("a ") + kChannelMessages[(status >> 4) - 8] + " event";
    const int count = data_bytes_of(status);
    if (!data(pos, end, static_cast<std::size_t>(count), what)) return false;
    for (int i = 0; i < count; ++i)
      if (bytes_[pos + i] & 0x80)
        return fail(pos + i, "found " + hex_byte(bytes_[pos + i]) + " in " + what +
                                 ": expected a data byte (00h-7Fh)");
    const std::uint8_t key = bytes_[pos];
    const std::uint8_t velocity = count > 1 ? bytes_[pos + 1] : 0;
    pos += count;
    const auto channel = static_cast<std::uint8_t>(status & 0x0F);
    const int kind = status >> 4;
    // A note-on with velocity 0 falls through to the note-off branch. Velocity serves only this
    // choice and is not stored; other kinds are checked but leave no event.
    if (kind == 0x9 && velocity > 0)
      out.events.push_back({tick, MidiEvent::Kind::note_on, channel, key, 0});
    else if (kind == 0x8 || kind == 0x9)
      out.events.push_back({tick, MidiEvent::Kind::note_off, channel, key, 0});
    return true;
  }

  bool meta_event(std::size_t& pos, std::size_t end, std::uint64_t tick, MidiTrack& out,
                  bool& named, bool& ended) {
    if (pos >= end) return fail(pos, "the track ends inside a meta event: expected its type");
    const std::uint8_t type = bytes_[pos++];
    std::uint32_t length = 0;
    if (!number(pos, end, length) || !data(pos, end, length, "a meta event")) return false;
    const std::span<const std::uint8_t> body = bytes_.subspan(pos, length);
    if (type == kSetTempo) {
      if (length != 3)
        return fail(pos, "a tempo event holds " + count_of(length, "byte") +
                             ": expected 3, the microseconds per quarter note");
      // Big-endian: 07h A1h 20h is 500000 microseconds a quarter note, or 120 quarter notes a
      // minute.
      const std::uint32_t tempo = body[0] << 16 | body[1] << 8 | body[2];
      out.events.push_back({tick, MidiEvent::Kind::tempo, 0, 0, tempo});
    } else if (type == kTimeSignature) {
      if (length < 2)
        return fail(pos, "a time signature holds " + count_of(length, "byte") +
                             ": expected 4, of which the first two are the numerator "
                             "and the denominator's power of two");
      // 6/8 is stored as 6 << 8 | 3, since 8 is 2 to the power 3. Bytes after the first two are
      // ignored.
      out.events.push_back({tick, MidiEvent::Kind::time_signature, 0, 0,
                            static_cast<std::uint32_t>(body[0]) << 8 | body[1]});
    } else if (type == kTrackName && !named) {
      out.name = track_name(body);
      // Set even when the name comes out empty, so a later name event never replaces the first.
      named = true;
    } else if (type == kEndOfTrack) {
      ended = true;
    }
    // Steps by the claimed length whatever the type used of it, so unknown types are passed over
    // the same way.
    pos += length;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  MidiFile& file_;
  MidiError& error_;
  std::size_t header_end_ = 0;
  std::size_t announced_tracks_ = 0;
};

}  // namespace

bool read_midi_file(std::span<const std::uint8_t> bytes, MidiFile& file, MidiError& error) {
  return SmfReader(bytes, file, error).read();
}

}  // namespace mode13::authoring
