#include "authoring/mml.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "content/utf8.hpp"
#include "music/tune_tables.hpp"

namespace mode13::authoring {

namespace {

// The timer's tick rate: 1193180 / 65536 Hz.
constexpr long double kTicksPerSecond = 1193180.0L / 65536.0L;
constexpr int kMaxRecordTicks = 255;
constexpr int kLengthUnitsPerTick = 48;  // a record's length field / 48 = its ticks

// BASIC's octave O is the engine's octave O + 1: O2 A is the engine's octave 3, semitone 9, which
// plays 440 Hz.
constexpr int kEngineOctaveAboveMml = 1;
constexpr int kLowestMmlOctave = 0 - kEngineOctaveAboveMml;  // the engine's octave 0
constexpr int kHighestMmlOctave = kHighestOctave - kEngineOctaveAboveMml;
constexpr int kBasicHighestOctave = 6;

// Semitones of the natural notes A-G above C.
constexpr int kNaturalSemitones[7] = {9, 11, 0, 2, 4, 5, 7};

constexpr std::uint8_t kRestSemitone = 0;  // stored semitone 0 makes a record a rest

// Each dot makes a note half as long again; 16 of them make it 657 times as long.
constexpr int kMostDots = 16;

struct Token {
  char32_t c = 0;
  TextPosition at;
};

class MmlCompiler {
 public:
  MmlCompiler(std::string_view text, const std::string& shown_name, Song& song,
              Diagnostics& diagnostics)
      : text_(text), name_(shown_name), song_(song), diagnostics_(diagnostics) {}

  void run() {
    song_.fill(0);
    while (skip_blanks()) command();
    const auto count = static_cast<std::uint16_t>(std::min<int>(records_, kSongMaxNotes));
    song_[kSongNoteCountOffset] = static_cast<std::uint8_t>(count);
    song_[kSongNoteCountOffset + 1] = static_cast<std::uint8_t>(count >> 8);
    if (dropped_notes_ > 0)
      diagnostics_.warning(place(first_dropped_),
                           std::to_string(dropped_notes_) +
                               (dropped_notes_ == 1 ? " note is" : " notes are") +
                               " shorter than the timer's tick of 1/18.2 s and left out",
                           "this is the first; slow the tempo or lengthen the notes");
  }

 private:
  Place place(TextPosition at) const { return {name_, at.line, at.column}; }

  // Once the file has as many errors as are listed, the rest of it is not read: a file that is no
  // MML at all (a binary file named by mistake) would give one for every character.
  void error(Place at, std::string message, std::string note = {}) {
    diagnostics_.error(std::move(at), std::move(message), std::move(note));
    if (diagnostics_.file_full(name_)) pos_ = text_.size();
  }

  // The next character, or 0 at the end; malformed UTF-8 is reported and skipped. The character
  // at a place is decoded once, however often the readers look at it.
  char32_t peek() {
    if (peeked_at_ == pos_) return peeked_;
    while (pos_ < text_.size()) {
      std::size_t p = pos_;
      if (const auto cp = next_code_point(text_, p)) {
        peeked_at_ = pos_;
        peeked_end_ = p;
        peeked_ = *cp;
        return *cp;
      }
      error(place(at_), "invalid UTF-8");
      pos_ += malformed_length(text_, pos_);
      ++at_.column;
    }
    return 0;
  }

  Token take() {
    const Token t{peek(), at_};
    if (pos_ < text_.size()) {
      pos_ = peeked_end_;
      if (t.c == '\n') {
        ++at_.line;
        at_.column = 1;
      } else {
        ++at_.column;
      }
    }
    return t;
  }

  // Skips blanks, line breaks and comments; false at the end of the text.
  bool skip_blanks() {
    for (char32_t c = peek(); c != 0; c = peek()) {
      if (c == '\'') {
        while (peek() != 0 && peek() != '\n') take();
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        take();
      } else {
        return true;
      }
    }
    return false;
  }

  static char32_t upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

  // A decimal number after blanks, or nullopt when none stands there.
  std::optional<long> number() {
    skip_blanks();
    if (peek() < '0' || peek() > '9') return std::nullopt;
    long value = 0;
    while (peek() >= '0' && peek() <= '9') {
      value = std::min(value * 10 + static_cast<long>(take().c - '0'), 1'000'000L);
    }
    return value;
  }

  // A number that the command `name` needs, within [lo, hi].
  std::optional<int> required_number(const std::string& name, const char* what, long lo, long hi) {
    skip_blanks();
    const TextPosition at = at_;
    const auto value = number();
    if (!value) {
      error(place(at), name + " needs a number: " + what);
      return std::nullopt;
    }
    if (*value < lo || *value > hi) {
      error(place(at), name + std::to_string(*value) + " is out of range: " + what);
      return std::nullopt;
    }
    return static_cast<int>(*value);
  }

  int dots() {
    int n = 0;
    while (skip_blanks() && peek() == '.') {
      const Token dot = take();
      if (++n == kMostDots + 1)
        error(place(dot.at),
              "more than " + std::to_string(kMostDots) + " dots: the note would last for hours");
    }
    return std::min(n, kMostDots);
  }

  // A note length written after a note, or the current default.
  int optional_length() {
    skip_blanks();
    const TextPosition at = at_;
    const auto value = number();
    if (!value) return length_;
    if (*value < 1 || *value > 64) {
      error(place(at), "length " + std::to_string(*value) +
                           " is out of range: a length is 1-64 (1 a whole note, "
                           "4 a quarter)");
      return length_;
    }
    return static_cast<int>(*value);
  }

  void command() {
    const Token t = take();
    const char32_t c = upper(t.c);
    if (c >= 'A' && c <= 'G') {
      int semitone = kNaturalSemitones[c - 'A'];
      skip_blanks();
      if (peek() == '#' || peek() == '+') {
        take();
        ++semitone;
      } else if (peek() == '-') {
        take();
        --semitone;
      }
      const int length = optional_length();
      play(t.at, octave_, semitone, length, dots());
    } else if (c == 'N') {
      const auto n = required_number("N", "a note number is 0-96 (0 a pause)", 0, 96);
      const int d = dots();
      if (!n) return;
      if (*n == 0)
        pause(t.at, length_, d);
      else
        play(t.at, (*n - 1) / 12, (*n - 1) % 12, length_, d);
    } else if (c == 'P') {
      const auto n = required_number("P", "a pause's length is 1-64", 1, 64);
      const int d = dots();
      if (n) pause(t.at, *n, d);
    } else if (c == 'O') {
      if (const auto n = required_number("O", "an octave is 0-7", 0, kHighestMmlOctave))
        octave_ = *n;
    } else if (c == '<' || c == '>') {
      step_octave(t, c == '<' ? -1 : 1);
    } else if (c == 'L') {
      if (const auto n = required_number("L", "a length is 1-64 (4 a quarter note)", 1, 64))
        length_ = *n;
    } else if (c == 'T') {
      if (const auto n = required_number("T", "a tempo is 32-255 quarter notes a minute", 32, 255))
        tempo_ = *n;
    } else if (c == 'M') {
      music_mode(t);
    } else if (c == 'X' || c == '=') {
      error(place(t.at), "PLAY's X and =variable; forms need a BASIC program",
            "write the notes out in the file");
    } else {
      std::string shown = "'";
      if (t.c < 0x20 || t.c == 0x7F) {
        char label[16];
        std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(t.c));
        shown = label;
      } else {
        append_utf8(shown, t.c);
        shown += '\'';
      }
      error(place(t.at), shown + " is not an MML command",
            c == 'R'   ? "a pause is written P and its length, like P4"
            : c == '.' ? "a dot follows a note, a pause or N n"
                       : "");
    }
  }

  void music_mode(const Token& m) {
    skip_blanks();
    const Token t = take();
    switch (upper(t.c)) {
      case 'N':
        articulation_ = 1;
        return;
      case 'L':
        articulation_ = 0;
        return;
      case 'S':
        articulation_ = 2;
        return;
      case 'F':
      case 'B':
        return;
      case 'A':
        if (const auto n =
                required_number("MA", "an articulation is 0-10 silent tenths of the note", 0, 10))
          articulation_ = *n;
        return;
      default:
        error(place(t.c ? t.at : m.at),
              "M is followed by N, L, S, F, B or A (MN normal, ML legato, "
              "MS staccato, MA n articulation)");
    }
  }

  void step_octave(const Token& t, int step) {
    const int next = octave_ + step;
    if (next < kLowestMmlOctave || next > kHighestMmlOctave) {
      diagnostics_.warning(place(t.at), std::string(step < 0 ? "<" : ">") +
                                            " goes beyond the engine's octaves; the octave stays " +
                                            (octave_ < 0 ? "below 0" : std::to_string(octave_)));
      return;
    }
    if (next < 0 || next > kBasicHighestOctave)
      diagnostics_.warning(
          place(t.at), "octave " + std::to_string(next) + " lies beyond BASIC's octaves 0-6",
          "the show plays it; BASIC would have stayed at octave " + std::to_string(octave_));
    octave_ = next;
  }

  // Ticks from the end of the previous note to the end of this one, each end rounded to the
  // nearest tick of its exact time since the start of the tune.
  int note_ticks(int length, int dots) {
    long double seconds = 240.0L / (static_cast<long double>(tempo_) * length);
    for (int i = 0; i < dots; ++i) seconds *= 1.5L;
    elapsed_seconds_ += seconds;
    const auto end_tick =
        static_cast<std::int64_t>(std::floor(elapsed_seconds_ * kTicksPerSecond + 0.5L));
    const std::int64_t ticks = end_tick - elapsed_ticks_;
    elapsed_ticks_ = end_tick;
    return static_cast<int>(std::min<std::int64_t>(ticks, 1'000'000));
  }

  void play(TextPosition at, int octave, int semitone, int length, int dots) {
    if (semitone < 0) semitone += 12, --octave;
    if (semitone > 11) semitone -= 12, ++octave;
    const int ticks = note_ticks(length, dots);
    if (octave < kLowestMmlOctave || octave > kHighestMmlOctave) {
      error(place(at), "the note lies beyond the engine's nine octaves");
      return;
    }
    emit(at, static_cast<std::uint8_t>(octave + kEngineOctaveAboveMml),
         static_cast<std::uint8_t>(semitone + 1), ticks);
  }

  void pause(TextPosition at, int length, int dots) {
    emit(at, 0, kRestSemitone, note_ticks(length, dots));
  }

  // One note or rest of `ticks` as records of at most 255 ticks; all but the last are legato,
  // so the pieces sound as one note.
  void emit(TextPosition at, std::uint8_t octave, std::uint8_t stored_semitone, int ticks) {
    if (ticks == 0) {
      if (dropped_notes_++ == 0) first_dropped_ = at;
      return;
    }
    const bool rest = stored_semitone == kRestSemitone;
    // The first piece takes the odd remainder, so that the last, which carries the articulation,
    // is a full 255 ticks.
    int part = ticks - (ticks - 1) / kMaxRecordTicks * kMaxRecordTicks;
    for (; ticks > 0; part = kMaxRecordTicks) {
      ticks -= part;
      const int articulation = rest || ticks > 0 ? 0 : articulation_;
      if (records_ == static_cast<int>(kSongMaxNotes)) {
        error(place(at), "the tune needs more than the " + std::to_string(kSongMaxNotes) +
                             " note records that the song area holds");
        ++records_;
      }
      if (records_ > static_cast<int>(kSongMaxNotes)) return;
      const std::size_t at_byte = kSongNotesOffset + kNoteRecordSize * records_++;
      const int length_field = part * kLengthUnitsPerTick;
      song_[at_byte] = octave;
      song_[at_byte + 1] = static_cast<std::uint8_t>(stored_semitone << 4 | articulation);
      song_[at_byte + 2] = static_cast<std::uint8_t>(length_field);
      song_[at_byte + 3] = static_cast<std::uint8_t>(length_field >> 8);
    }
  }

  std::string_view text_;
  const std::string& name_;
  Song& song_;
  Diagnostics& diagnostics_;
  std::size_t pos_ = 0;
  std::size_t peeked_at_ = std::string_view::npos;  // where the character in peeked_ stands
  std::size_t peeked_end_ = 0;
  char32_t peeked_ = 0;
  TextPosition at_{1, 1};

  int octave_ = 4;
  int length_ = 4;
  int tempo_ = 120;
  int articulation_ = 1;  // MN
  long double elapsed_seconds_ = 0;
  std::int64_t elapsed_ticks_ = 0;
  int records_ = 0;
  int dropped_notes_ = 0;
  TextPosition first_dropped_;
};

}  // namespace

bool song_from_mml(std::string_view text, const std::string& shown_name, Song& song,
                   Diagnostics& diagnostics) {
  const int errors_before = diagnostics.error_count();
  MmlCompiler(text, shown_name, song, diagnostics).run();
  return diagnostics.error_count() == errors_before;
}

}  // namespace mode13::authoring
