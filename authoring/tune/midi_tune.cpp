/*
 * Turns a MIDI file's bytes into the song area's note records. The bytes are parsed first, then
 * one track is picked, reduced to a single voice, and each part of that voice is timed through the
 * tempo map and handed to a song writer as a note or a rest. A summary of what was taken and what
 * was left aside follows. Each stage that fails reports to the diagnostics and stops the ones
 * after it, and the final result is judged by whether the error count rose.
 */
#include "authoring/tune/midi_tune.hpp"

#include "authoring/tune/midi_file.hpp"
#include "authoring/tune/midi_timing.hpp"
#include "authoring/tune/midi_voice.hpp"
#include "authoring/tune/song_writer.hpp"
#include "music/tune_tables.hpp"

namespace mode13::authoring {

namespace {

constexpr int kPercussionChannel = 10;
constexpr std::uint16_t kAllChannels = 0xFFFF;
// The engine's octave 0 begins at C1, MIDI key 24; its octave 8 ends at B9, key 131.
constexpr int kLowestKey = 24;
constexpr int kHighestKey = kLowestKey + (kHighestOctave + 1) * 12 - 1;

constexpr int kTracksListed = 6;  // the tracks left aside that 'mode13 check' names

// Channels are 1-16 in the settings but 0-15 in the events, so channel c gets bit c - 1: channel
// 10 gives 1 << 9, 0x200.
std::uint16_t channel_bit(int channel) {
  return static_cast<std::uint16_t>(1u << (channel - 1));
}

// "channel 3", "channels 1-9 and 11-16".
std::string channels_text(const MidiChoice& choice) {
  if (choice.channel) return "channel " + std::to_string(*choice.channel);
  // This wording is fixed text for the default mask, every channel but kPercussionChannel; if that
  // mask changes, this must change with it.
  return "channels 1-9 and 11-16";
}

std::string track_text(const MidiFile& file, std::size_t index) {
  std::string text = "track " + std::to_string(index + 1);
  if (!file.tracks[index].name.empty()) text += " \"" + file.tracks[index].name + "\"";
  return text;
}

// Counts strikes, not sounding time: a note released at the tick where it began counts here,
// though the voice may never play it.
int notes_on(const MidiTrack& track, std::uint16_t channels) {
  int notes = 0;
  for (const MidiEvent& e : track.events)
    if (e.kind == MidiEvent::Kind::note_on && (channels >> e.channel & 1) != 0) ++notes;
  return notes;
}

// A key moved into the engine's octaves by whole octaves.
int folded(int key) {
  // Adding 11 before the division rounds the number of octaves up, so the key moves just far
  // enough. Key 20 is 4 short: 15 / 12 = 1 octave, giving 32. Key 12 is 12 short: 23 / 12 = 1,
  // giving 24. Above the range, key 132 comes down to 120.
  if (key < kLowestKey) return key + (kLowestKey - key + 11) / 12 * 12;
  if (key > kHighestKey) return key - (key - kHighestKey + 11) / 12 * 12;
  return key;
}

// Holds the state of one conversion. The choice of the track sets first_with_notes_, and write()
// sets the counts that tell() prints, so the order in run() matters. The file, name, choice, song
// and diagnostics are held by reference and must outlive the object.
class MidiTune {
 public:
  MidiTune(const MidiFile& file, const std::string& shown_name, const MidiChoice& choice,
           Song& song, Diagnostics& diagnostics)
      : file_(file),
        name_(shown_name),
        choice_(choice),
        song_(song),
        diagnostics_(diagnostics),
        timing_(file),
        channels_(choice.channel ? channel_bit(*choice.channel)
                                 : static_cast<std::uint16_t>(kAllChannels &
                                                              ~channel_bit(kPercussionChannel))) {}

  void run() {
    const auto track = chosen_track();
    if (!track) return;
    const SingleVoice voice = single_voice(file_.tracks[*track], channels_, choice_.voice);
    // The track has notes on these channels, as chosen_track() made sure, yet none reached the
    // voice: each was released at the tick of its strike, or struck only at the track's end.
    // Nothing is written then.
    if (voice.notes_heard == 0) {
      diagnostics_.error(choice_place(),
                         track_text(file_, *track) + " has " +
                             count_of(static_cast<std::size_t>(voice.notes), "note") + " on " +
                             channels_text(choice_) + ", but none lasts any time before its end");
      return;
    }
    write(voice);
    tell(*track, voice);
  }

 private:
  Place file_place() const { return {name_}; }
  // Where show.toml chooses the notes: its track setting, else its channel setting, else the file.
  Place choice_place() const {
    if (choice_.track_number || choice_.track_name) return choice_.track_at;
    return choice_.channel ? choice_.channel_at : file_place();
  }

  // The track that the choice names, or the first with notes on the chosen channels.
  std::optional<std::size_t> chosen_track() {
    const std::size_t count = file_.tracks.size();
    std::optional<std::size_t> index;
    // A track number takes precedence over a track name when both are set.
    if (choice_.track_number) {
      // The test for less than 1 comes first, so that a negative number is never cast to an
      // unsigned size, where it would become huge.
      if (*choice_.track_number < 1 || static_cast<std::size_t>(*choice_.track_number) > count) {
        diagnostics_.error(choice_.track_at, "track " + std::to_string(*choice_.track_number) +
                                                 ": " + name_ + " has " + count_of(count, "track"));
        return std::nullopt;
      }
      index = static_cast<std::size_t>(*choice_.track_number - 1);
    } else if (choice_.track_name) {
      std::string names;
      // The first of several tracks with the same name wins. The loop ends at a match, so the list
      // of names is complete only when none matched, the one case that prints it.
      for (std::size_t i = 0; i < count && !index; ++i) {
        if (file_.tracks[i].name == *choice_.track_name) index = i;
        if (!file_.tracks[i].name.empty())
          names += (names.empty() ? "" : ", ") + track_text(file_, i);
      }
      if (!index) {
        diagnostics_.error(choice_.track_at,
                           "no track of " + name_ + " is named \"" + *choice_.track_name + "\"",
                           names.empty() ? "its tracks have no names" : "it has " + names);
        return std::nullopt;
      }
    } else {
      for (std::size_t i = 0; i < count && !index; ++i)
        if (notes_on(file_.tracks[i], channels_) > 0) index = i;
      if (!index) {
        // Without a chosen channel the mask leaves out channel 10 alone, so if no track has notes
        // under it but some are found on channel 10, all the file's notes are there.
        const bool drums = !choice_.channel && any_notes(channel_bit(kPercussionChannel));
        diagnostics_.error(choice_place(), name_ + " holds no notes on " + channels_text(choice_),
                           drums ? "its notes are all on channel 10, the percussion channel: "
                                   "channel = 10 takes them"
                                 : "");
        return std::nullopt;
      }
      first_with_notes_ = true;
    }
    // Matters for a track chosen by number or name; the search for the first track with notes has
    // already made this test.
    if (notes_on(file_.tracks[*index], channels_) == 0) {
      diagnostics_.error(choice_place(),
                         track_text(file_, *index) + " has no notes on " + channels_text(choice_));
      return std::nullopt;
    }
    return index;
  }

  bool any_notes(std::uint16_t channels) const {
    for (const MidiTrack& t : file_.tracks)
      if (notes_on(t, channels) > 0) return true;
    return false;
  }

  void write(const SingleVoice& voice) {
    SongWriter writer(song_);
    int moved = 0, short_notes = 0;
    std::optional<std::uint64_t> first_short, first_beyond;
    for (std::size_t i = 0; i < voice.parts.size(); ++i) {
      const VoicePart& part = voice.parts[i];
      // A part has no length of its own: it lasts until the next part starts, and the last one
      // until the track ends.
      const std::uint64_t end = i + 1 < voice.parts.size() ? voice.parts[i + 1].start : voice.end;
      // The end is converted from its time since the start of the file, not from the part's
      // length, so rounding to timer ticks does not add up over the tune.
      const std::int64_t end_tick = SongWriter::tick_at(timing_.time_at(end));
      const bool rest = part.key == VoicePart::kRest;
      Placed placed = Placed::recorded;
      if (rest) {
        placed = writer.rest(end_tick);
      } else {
        const int key = part.key + choice_.transpose;
        // Transposing comes before folding, so only keys still out of range after it count as
        // moved.
        const int in_range = folded(key);
        if (in_range != key) ++moved;
        // MIDI key 69 gives octave 69 / 12 - 2 = 3 and semitone 69 % 12 = 9, the A at 440 Hz. The
        // 0 is the articulation, no silent tenths: legato.
        placed = writer.note(in_range / 12 - 2, in_range % 12, 0, end_tick);
      }
      // A gap too short for a tick is no loss: the next note takes its time.
      if (placed == Placed::too_short && !rest && short_notes++ == 0) first_short = part.start;
      if (placed == Placed::beyond_song_area && !first_beyond) first_beyond = part.start;
      // Counts parts, not struck notes. With the highest voice, a long low note interrupted by a
      // short high one makes three parts from two notes, so this count can exceed notes_heard.
      // Parts beyond the song area are counted too.
      if (placed != Placed::too_short) ++(rest ? rests_ : notes_played_);
    }
    writer.finish();
    records_ = writer.records_needed();
    if (moved > 0)
      diagnostics_.warning(
          file_place(),
          count_of(static_cast<std::size_t>(moved), "note") + " of the tune " +
              (moved == 1 ? "lies" : "lie") +
              " outside the engine's nine octaves, moved into them by whole octaves",
          "the speaker plays C1 to B9, MIDI keys 24-131; transpose moves them all");
    // With no note played, every note part was too short, and an error takes the place of the
    // warning below.
    if (notes_played_ == 0)
      diagnostics_.error(file_place(), "no note of the tune lasts a timer tick of 1/18.2 s",
                         "all " + count_of(static_cast<std::size_t>(short_notes), "note") +
                             " are left out; the first at " +
                             timing_.place_of(first_short.value_or(0)));
    else if (first_short)
      diagnostics_.warning(file_place(), SongWriter::too_short_message(short_notes),
                           "the first at " + timing_.place_of(*first_short));
    if (first_beyond)
      diagnostics_.error(file_place(), writer.overflow_message(),
                         "it runs out at " + timing_.place_of(*first_beyond));
  }

  // What was taken from the file, for 'mode13 check'.
  void tell(std::size_t track, const SingleVoice& voice) {
    const std::string voice_name(
        name_of_value(kTuneVoices, static_cast<std::uint8_t>(choice_.voice)));
    const int covered = voice.notes - voice.notes_heard;
    diagnostics_.info(file_place(),
                      "the tune is the " + voice_name + " voice of " + track_text(file_, track) +
                          (first_with_notes_ ? " (the first track with notes)" : "") + " on " +
                          channels_text(choice_) + ": " + std::to_string(voice.notes_heard) +
                          " of its " + count_of(static_cast<std::size_t>(voice.notes), "note") +
                          " sound" +
                          (covered > 0 ? ", " + std::to_string(covered) +
                                             (covered == 1 ? " is" : " are") + " hidden by others"
                                       : ""));
    std::string aside;
    const auto add = [&](const std::string& part) { aside += (aside.empty() ? "" : ", ") + part; };
    int other_tracks = 0, listed = 0;
    for (std::size_t i = 0; i < file_.tracks.size(); ++i) {
      // The chosen track counts as 0 here and is skipped; its notes on other channels are added
      // after the loop. Other tracks are counted on all channels, percussion included.
      const int notes = i == track ? 0 : notes_on(file_.tracks[i], kAllChannels);
      if (notes == 0) continue;
      // Only tracks with notes use up the list: of eight such tracks, six are named and the notes
      // of the last two are summed in other_tracks.
      if (listed++ < kTracksListed)
        add(count_of(static_cast<std::size_t>(notes), "note") + " of " + track_text(file_, i));
      else
        other_tracks += notes;
    }
    if (other_tracks > 0)
      add(count_of(static_cast<std::size_t>(other_tracks), "note") + " of further tracks");
    // The complement of the chosen mask: by default only the bit of channel 10 is left.
    const int other_channels =
        notes_on(file_.tracks[track], static_cast<std::uint16_t>(kAllChannels & ~channels_));
    if (other_channels > 0)
      add(count_of(static_cast<std::size_t>(other_channels), "note") + " of " +
          track_text(file_, track) + " on other channels");
    if (!aside.empty()) diagnostics_.info(file_place(), "left aside: " + aside);
    const int tempo_changes = timing_.tempo_changes();
    diagnostics_.info(
        file_place(),
        std::to_string(records_) + " note records (" +
            count_of(static_cast<std::size_t>(notes_played_), "note") +
            (rests_ > 0 ? " and " + count_of(static_cast<std::size_t>(rests_), "rest") : "") +
            "), lasting " + timing_.time_of(voice.end) + " to the end of the track" +
            (tempo_changes > 0
                 ? ", with " + count_of(static_cast<std::size_t>(tempo_changes), "tempo change")
                 : ""));
  }

  const MidiFile& file_;
  const std::string& name_;
  const MidiChoice& choice_;
  Song& song_;
  Diagnostics& diagnostics_;
  MidiTiming timing_;
  std::uint16_t channels_;
  bool first_with_notes_ = false;
  int notes_played_ = 0;
  int rests_ = 0;
  std::int64_t records_ = 0;
};

}  // namespace

bool song_from_midi(std::span<const std::uint8_t> bytes, const std::string& shown_name,
                    const MidiChoice& choice, Song& song, Diagnostics& diagnostics) {
  // The caller may already have reported errors, so the result compares counts rather than testing
  // for zero; warnings do not make it false.
  const int errors_before = diagnostics.error_count();
  // Cleared before anything can fail, so that an unreadable file or a failed track choice leaves a
  // song of zeros, not the caller's old contents.
  song.fill(0);
  MidiFile file;
  MidiError error;
  if (!read_midi_file(bytes, file, error)) {
    diagnostics.error({shown_name},
                      "at byte " + std::to_string(error.offset) + ": " + error.message);
    return false;
  }
  MidiTune(file, shown_name, choice, song, diagnostics).run();
  return diagnostics.error_count() == errors_before;
}

}  // namespace mode13::authoring
