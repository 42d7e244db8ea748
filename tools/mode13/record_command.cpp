/*
 * Records a show to a file whose extension chooses the format. The command line is read in full
 * first, then the values are checked against each other, then the show and the text screen are
 * loaded, and the output's place is checked last, when the list of files read is complete. Only
 * after that does host::record run, and say_result reports what came of it. Problems on the way
 * are thrown and become a message and a status in run_command_body.
 */
#include "tools/mode13/commands.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "host/headless/ffmpeg_pipe.hpp"
#include "host/headless/headless_run.hpp"
#include "host/headless/recording.hpp"
#include "tools/common/arg_reader.hpp"
#include "tools/common/numbers.hpp"
#include "tools/common/output_paths.hpp"
#include "tools/common/read_files.hpp"
#include "tools/common/show_source.hpp"
#include "tools/common/text_screen_file.hpp"
#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

// Built at each call, not kept as a constant like the other descriptions, because the list of
// formats is put in from the host's own table.
std::string record_usage() {
  return R"(usage: mode13 record SOURCE -o OUT [options]

Plays SOURCE (anything 'mode13 run' plays) headless, with its exact clock, and writes OUT by its
extension:
)" + host::recording_formats_usage() +
         R"(
  -o, --output OUT         the file to write (complete, or not at all)
  --seconds S              record the first S seconds of show time
  --key-at-second S        a keystroke (Space) at show time S; repeatable
  --key-at-frame N         a keystroke at the start of retrace N; repeatable
                           (with keys and no --seconds: until the show has ended and its final
                           screen has stood for 2 s; with neither: the first 30 seconds)
  --frame N                for .png: the frame (default: the last frame before the first key,
                           or the recording's last frame)
  --scale N                for .gif and .png: each pixel N x N (default 1)
  --text-screen FILE       the DOS text screen the show finds
  --help                   this text
)";
}

namespace {

// Refuses a recording whose sound may be longer than a WAV holds: the longest it may run is
// --seconds; with keys, until the show has ended (at most kLongestWaitForTheEnd after the last
// key) and its final screen has stood; else the first kDefaultRecording.
void check_recording_sound(const host::RecordingOptions& o) {
  const char* holder = o.format == host::RecordingFormat::wav
                           ? "a WAV"
                           : "the sound of an MP4 recording (made as a WAV first)";
  // The cases follow the order in which a length is settled: --seconds wins over keys. With
  // neither there is nothing to check, since the length is then a fixed default.
  const std::vector<pc::Nanos>& keys = o.session.key_times;
  if (o.seconds) {
    check_sound_length(*o.seconds, "--seconds " + seconds_text(*o.seconds), holder);
  } else if (!keys.empty()) {
    // Keys may be given in any order, so the latest is searched for: --key-at-second 9
    // --key-at-second 4 counts from 9 s.
    const pc::Nanos last = *std::max_element(keys.begin(), keys.end());
    // This is the upper bound, last key plus longest wait plus final screen; a show that ends
    // sooner gives a shorter recording.
    check_sound_length(last + host::kLongestWaitForTheEnd + host::kFinalScreenTime,
                       "a key at " + seconds_text(last) + " s (without --seconds the recording " +
                           "waits up to " + seconds_text(host::kLongestWaitForTheEnd) +
                           " s after its last key for the show's end)",
                       holder);
  }
}

// One line naming what was written, or that nothing was.
void say_result(const host::RecordingOptions& options, const host::RecordingResult& result) {
  const char* out = options.out_path.c_str();
  const double seconds = static_cast<double>(result.duration) / pc::kNanosPerSecond;
  // Tested before the formats, so that an interrupted run never claims that a file was written.
  if (result.status != 0)
    std::fprintf(stderr, "mode13 record: interrupted; %s was not written\n", out);
  else if (options.format == host::RecordingFormat::wav)
    std::fprintf(stderr, "mode13 record: wrote %s: %.1f s of sound\n", out, seconds);
  else if (options.format == host::RecordingFormat::png)
    std::fprintf(stderr, "mode13 record: wrote %s: frame %llu, at %.1f s\n", out,
                 static_cast<unsigned long long>(result.frame), seconds);
  else
    std::fprintf(stderr, "mode13 record: wrote %s: %llu frames, %.1f s\n", out,
                 static_cast<unsigned long long>(result.frames), seconds);
}

}  // namespace

int record_command(const std::vector<std::string>& args) {
  return run_command_body("record", [&] {
    host::RecordingOptions options;
    auto content = std::make_unique<ShowContent>();
    std::string source, text_screen;
    ArgReader a(args);
    while (a.next()) {
      const std::string& arg = a.arg();
      // The branch is empty because key_option gets the list of key times itself and a true result
      // means that the argument has been dealt with.
      if (a.key_option(options.session.key_times)) {
      } else if (arg == "-o" || arg == "--output") {
        options.out_path = a.value();
      } else if (arg == "--seconds") {
        options.seconds = a.seconds();
      } else if (arg == "--frame") {
        options.frame = a.count(1, 1'000'000'000, "a frame number (1 or more)");
      } else if (arg == "--scale") {
        // The range of 1 to 16 makes the narrowing to int harmless.
        options.scale = static_cast<int>(a.count(1, 16, "a scale from 1 to 16"));
      } else if (arg == "--text-screen") {
        text_screen = a.value();
      } else if (a.is_option()) {
        a.unknown();
      } else if (source.empty()) {
        source = arg;
      } else {
        throw UsageError("more than one SOURCE: " + source + " and " + arg);
      }
    }
    // Checked after the loop, because SOURCE and the options may come in any order.
    if (source.empty()) throw UsageError("no SOURCE given");
    if (options.out_path.empty()) throw UsageError("no output given (-o OUT)");
    // The format rests on the name alone, so a wrong extension is refused before the show is
    // loaded.
    const auto format = host::recording_format_of(options.out_path);
    if (!format)
      throw UsageError("-o " + options.out_path + ": the name must end in " +
                       host::recording_extensions());
    options.format = *format;
    // A given 0 is a value and not the same as leaving the option out, which would choose a
    // default length; it is refused here.
    if (options.seconds && *options.seconds == 0) throw UsageError("--seconds must be more than 0");
    // Just these two formats are checked, since their sound passes through a WAV, whose length is
    // limited.
    if (options.format == host::RecordingFormat::wav ||
        options.format == host::RecordingFormat::mp4)
      check_recording_sound(options);
    // A frame far beyond the show would have the recording play on for hours to reach it.
    const pc::Nanos longest = std::max(options.seconds.value_or(0), host::kHeadlessTimeLimit);
    // The bound is the larger of --seconds and the headless time limit. With a limit of 600 s,
    // --seconds 900 moves the bound to 900 s, while --seconds 5 leaves it at 600 s.
    if (options.frame && *options.frame > pc::last_retrace_by(longest))
      throw UsageError("--frame " + std::to_string(*options.frame) + ": it comes after " +
                       seconds_text(longest) + " s of show time, further than the recording " +
                       "plays; a longer --seconds reaches it");
    // Gathers the files that the command reads, so that check_output below can compare OUT with
    // them. The text screen is added by hand because load_show_source knows nothing of it.
    ReadFiles read;
    load_show_source(source, *content, nullptr, &read);
    if (!text_screen.empty()) {
      options.session.text_screen = read_text_screen_file(text_screen);
      read.add(text_screen, "the text screen");
    }
    check_output_file(options.out_path, "-o");
    read.check_output(options.out_path, "-o");
    // FFmpeg is needed for MP4 alone. Asking before the recording starts gives status 2 at once,
    // where a later failure would cost the whole run.
    if (options.format == host::RecordingFormat::mp4 && !host::FfmpegPipe::available())
      throw host::FfmpegMissing();
    const host::RecordingResult result = host::record(*content, options);
    say_result(options, result);
    // An interrupted recording is no exception: its status comes back in the result and is passed
    // on as it is.
    return result.status;
  });
}

}  // namespace mode13::tools
