#include "authoring/tune/mml.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "authoring/tune/song_writer.hpp"
#include "content/utf8.hpp"
#include "music/tune_tables.hpp"

namespace mode13::authoring {

namespace {

// BASIC's octave O is the engine's octave O + 1: O2 A is the engine's octave 3, semitone 9, which
// plays 440 Hz.
constexpr int kEngineOctaveAboveMml = 1;
constexpr int kLowestMmlOctave = 0 - kEngineOctaveAboveMml;  // the engine's octave 0
constexpr int kHighestMmlOctave = kHighestOctave - kEngineOctaveAboveMml;
constexpr int kBasicHighestOctave = 6;

// Semitones of the natural notes A-G above C.
constexpr int kNaturalSemitones[7] = {9, 11, 0, 2, 4, 5, 7};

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
      : text_(text), name_(shown_name), writer_(song), diagnostics_(diagnostics) {}

  void run() {
    while (skip_blanks()) command();
    writer_.finish();
    if (first_too_short_)
      diagnostics_.warning(place(*first_too_short_),
                           SongWriter::too_short_message(writer_.notes_left_out()),
                           "this is the first; slow the tempo or lengthen the notes");
    if (first_beyond_)
      diagnostics_.error(place(*first_beyond_), writer_.overflow_message(),
                         "this is the first note that does not fit");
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

  // The tick nearest the end of a note of this length, from the start of the tune. A note of
  // length n lasts 240 / (tempo x n) s, each dot half as long again.
  std::int64_t end_tick(int length, int dots) {
    // At the highest tempo, the shortest length and the most dots the denominator fills 32 bits.
    static_assert(255 * 64 * (std::uint64_t{1} << kMostDots) <= UINT32_MAX);
    std::uint64_t numerator = 240;
    auto denominator = static_cast<std::uint32_t>(tempo_ * length);
    for (int i = 0; i < dots; ++i) numerator *= 3, denominator *= 2;
    elapsed_.add(numerator, denominator);
    return SongWriter::tick_at(elapsed_.time());
  }

  void play(TextPosition at, int octave, int semitone, int length, int dots) {
    if (semitone < 0) semitone += 12, --octave;
    if (semitone > 11) semitone -= 12, ++octave;
    const std::int64_t end = end_tick(length, dots);
    if (octave < kLowestMmlOctave || octave > kHighestMmlOctave) {
      error(place(at), "the note lies beyond the engine's nine octaves");
      return;
    }
    placed(at, writer_.note(octave + kEngineOctaveAboveMml, semitone, articulation_, end));
  }

  void pause(TextPosition at, int length, int dots) {
    placed(at, writer_.rest(end_tick(length, dots)));
  }

  // Keeps the places of the first note left out and the first that does not fit.
  void placed(TextPosition at, Placed what) {
    if (what == Placed::too_short && !first_too_short_) first_too_short_ = at;
    if (what == Placed::beyond_song_area && !first_beyond_) first_beyond_ = at;
  }

  std::string_view text_;
  const std::string& name_;
  SongWriter writer_;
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
  TimeSum elapsed_;
  std::optional<TextPosition> first_too_short_;
  std::optional<TextPosition> first_beyond_;
};

}  // namespace

bool song_from_mml(std::string_view text, const std::string& shown_name, Song& song,
                   Diagnostics& diagnostics) {
  const int errors_before = diagnostics.error_count();
  MmlCompiler(text, shown_name, song, diagnostics).run();
  return diagnostics.error_count() == errors_before;
}

}  // namespace mode13::authoring
