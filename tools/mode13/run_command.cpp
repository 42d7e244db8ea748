/*
 * Plays a show in a window, in the terminal or headless. Control passes through three steps inside
 * run_command_body: parse_run_args reads the options and refuses those that do not go together,
 * prepare loads the show and readies the places for the outputs, and play picks the host. RunArgs
 * carries the settings from step to step, while run_command owns the Show, which prepare fills and
 * play runs. The order matters: problems with the command line and its files are thrown before
 * play starts, so a refused command has played nothing.
 */
#include "tools/mode13/commands.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "host/desktop/window_run.hpp"
#include "host/headless/headless_run.hpp"
#include "host/pictures/frame_files.hpp"
#include "host/realtime/host_unavailable.hpp"
#include "host/terminal/terminal_run.hpp"
#include "host/window_or_terminal/run_for_viewer.hpp"
#include "io/output_file.hpp"
#include "show/show.hpp"
#include "tools/common/arg_reader.hpp"
#include "tools/common/folder_watch.hpp"
#include "tools/common/numbers.hpp"
#include "tools/common/output_paths.hpp"
#include "tools/common/read_files.hpp"
#include "tools/common/show_source.hpp"
#include "tools/common/text_screen_file.hpp"
#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

const char* const kRunUsage =
    R"(usage: mode13 run SOURCE [options]

Plays a show. SOURCE is a show folder, a .show content image, a built intro, or 'builtin'.

  --headless               no window and no sound device; runs as fast as the CPU allows
  --terminal               play in this terminal (24-bit colour) instead of a window
                           (without either option: a window, or the terminal when there is
                           no display)
  --key-at-frame N         a keystroke (Space) enters the keyboard buffer at the start of
                           retrace N (frames count from 1); repeatable
  --key-at-second S        a keystroke (Space) at show time S seconds; repeatable
  --stop-after-seconds S   stop a show still running at show time S (default 600 headless);
                           the exit status is then 3
  --text-screen FILE       the DOS text screen the show finds: up to 25 lines of UTF-8 text
  --watch                  (a show folder, in a window) a change to any of the folder's files
                           restarts the show within a second; errors are said on standard
                           error while the last good show goes on
  --dump-frames LIST       (with --headless) frames to write, like 1-100,250,300-310; frame k
                           is what the monitor showed in the k-th refresh; frames after the
                           show's exit show its final screen; none may come after the stop
                           time
  --dump-dir DIR           write DIR/frame-NNNNNN.bin for the listed frames: mode, blanking,
                           DAC, then frame buffer or text cells, font and cursor
  --png-dir DIR            write DIR/frame-NNNNNN.png for the listed frames, as a viewer saw them
  --trace FILE             write every machine event as JSON Lines with its time in ns
  --wav FILE               (with --headless) write the speaker's sound from the show's start
                           to its exit (or the stop time) as a 16-bit mono 48 kHz WAV file
                           (FILE - with --headless: standard output, for one of --trace and
                           --wav; the show's own standard output is then left out: the trace
                           holds it)
  --help                   this text

In a window, Alt+Enter or F11 switches fullscreen; after the show the window keeps its final
screen until a key is pressed. Closing the window ends at once with status 0.

Standard output carries only what the show writes. Exit status: the show's own; 2 when the
command cannot run as given (a bad option or value, a SOURCE that cannot be read or is no show, an
output that cannot go where it is asked, nothing to play on), found before anything runs; 3 when
stopped at the time limit; 1 when a show folder has errors or an output fails while it is
written; 128 + n when signal n (Ctrl+C in the terminal: 130) ended the run.
)";

namespace {

// The command line after parsing. The session part goes to whichever host plays, the outputs part
// to the headless host alone; the remaining fields are needed by prepare and play to choose and
// check.
struct RunArgs {
  std::string source;
  bool headless = false;
  bool terminal = false;
  bool watch = false;
  host::SessionOptions session;   // for every host
  host::HeadlessOutputs outputs;  // for --headless
  // Only the path; prepare reads the file and puts its text into session.text_screen.
  std::string text_screen_path;
  // Kept as raw text until the whole line is read, because its check needs the stop time, and
  // --stop-after-seconds may come after --dump-frames.
  std::string dump_list;
};

// Works in two passes: the loop stores the values in any order, and the checks after it compare
// options with each other. A new option that depends on another belongs in the second part.
RunArgs parse_run_args(const std::vector<std::string>& args) {
  RunArgs run;
  ArgReader a(args);
  while (a.next()) {
    const std::string& arg = a.arg();
    // Nothing is left to do in this branch, since key_option is handed the list of key times to
    // fill.
    if (a.key_option(run.session.key_times)) {
    } else if (arg == "--headless") {
      run.headless = true;
    } else if (arg == "--terminal") {
      run.terminal = true;
    } else if (arg == "--watch") {
      run.watch = true;
    } else if (arg == "--stop-after-seconds") {
      run.session.stop_after = a.seconds();
    } else if (arg == "--text-screen") {
      run.text_screen_path = a.value();
    } else if (arg == "--dump-frames") {
      run.dump_list = a.value();
    } else if (arg == "--dump-dir") {
      run.outputs.dump_dir = a.value();
    } else if (arg == "--png-dir") {
      run.outputs.png_dir = a.value();
    } else if (arg == "--trace") {
      run.session.trace_path = a.value();
    } else if (arg == "--wav") {
      run.outputs.wav_path = a.value();
    } else if (a.is_option()) {
      a.unknown();
    } else if (run.source.empty()) {
      run.source = arg;
    } else {
      throw UsageError("more than one SOURCE: " + run.source + " and " + arg);
    }
  }
  if (run.source.empty()) throw UsageError("no SOURCE given");
  if (run.headless && run.terminal)
    throw UsageError("--headless and --terminal exclude each other");
  // play relies on this: its headless branch comes first and would silently ignore --watch.
  if (run.watch && (run.headless || run.terminal))
    throw UsageError(
        "--watch restarts the show in its window; it goes without --headless and "
        "--terminal");
  if (run.watch && !run.session.trace_path.empty())
    throw UsageError("--watch and --trace exclude each other (each restart starts a new trace)");
  // Refused and not ignored, because only run_headless is given the outputs; in a window the files
  // would simply never appear.
  if (!run.headless &&
      (!run.dump_list.empty() || !run.outputs.dump_dir.empty() || !run.outputs.png_dir.empty()))
    throw UsageError("--dump-frames, --dump-dir and --png-dir go with --headless");
  // The viewers' hosts play the sound live; the WAV is the headless host's.
  if (!run.headless && !run.outputs.wav_path.empty())
    throw UsageError("--wav goes with --headless");
  // A frame list and a folder need each other: a list without a folder fails inside the next
  // branch, a folder without a list in its else.
  const bool any_dir = !run.outputs.dump_dir.empty() || !run.outputs.png_dir.empty();
  if (!run.dump_list.empty()) {
    std::string error;
    auto list = host::FrameList::parse(run.dump_list, error);
    if (!list) throw UsageError("--dump-frames " + run.dump_list + ": " + error);
    if (!any_dir) throw UsageError("--dump-frames needs --dump-dir or --png-dir");
    // The same default that the WAV check below uses. Without --stop-after-seconds it is the
    // headless limit, so a frame past 600 s is refused until a later stop time is given.
    const pc::Nanos stop = run.session.stop_after.value_or(host::kHeadlessTimeLimit);
    if (const std::string past = list->past(stop, seconds_text(stop)); !past.empty())
      throw UsageError("--dump-frames " + run.dump_list + ": " + past +
                       "; --stop-after-seconds sets a later one");
    // Moved in after the checks have passed, so outputs.dump_frames never holds a refused list.
    run.outputs.dump_frames = std::move(*list);
  } else if (any_dir) {
    throw UsageError("--dump-dir and --png-dir need --dump-frames");
  }
  const bool trace_out = io::names_standard_output(run.session.trace_path);
  const bool wav_out = io::names_standard_output(run.outputs.wav_path);
  // Without --headless, standard output belongs to the show, and a trace or sound would mix with
  // what the show writes.
  if ((trace_out || wav_out) && !run.headless)
    throw UsageError("standard output (-) takes an output only with --headless");
  if (trace_out && wav_out)
    throw UsageError("--trace - and --wav -: standard output takes only one of them");
  // Compares the paths as they were typed. Two outputs to "-" do not get this far, as the check
  // above refuses them with a message of their own.
  if (!run.session.trace_path.empty() && run.session.trace_path == run.outputs.wav_path)
    throw UsageError("--trace and --wav name the same file, " + run.outputs.wav_path +
                     "; one would replace the other");
  // The WAV holds the sound up to the exit or the stop time, which the stop time bounds.
  if (!run.outputs.wav_path.empty())
    check_sound_length(run.session.stop_after.value_or(host::kHeadlessTimeLimit),
                       "--stop-after-seconds " +
                           seconds_text(run.session.stop_after.value_or(host::kHeadlessTimeLimit)),
                       "a WAV");
  return run;
}

// True when `name` is the file that an output folder takes for a listed frame
// ("frame-000800.png").
bool names_a_listed_frame(const std::string& name, const char* extension,
                          const host::FrameList& frames) {
  constexpr std::string_view kPrefix = "frame-";
  // For "frame-000800.png" the prefix takes 6 characters and the dot is at 12, so the digits
  // "000800" between them give frame 800.
  if (name.rfind(kPrefix, 0) != 0) return false;
  const auto dot = name.find('.', kPrefix.size());
  if (dot == std::string::npos) return false;
  const auto frame = parse_count(
      std::string_view(name).substr(kPrefix.size(), dot - kPrefix.size()), 1, ~std::uint64_t{0});
  // Building the name again from the number makes the match exact: "frame-800.png" also gives 800,
  // but it differs from the padded name and is no file this run would write. A wrong extension
  // fails in the same way.
  return frame && frames.contains(*frame) &&
         host::frame_file_name("", *frame, extension) == "/" + name;
}

// Reads the command line and everything it names, and makes the output folders: every problem
// with them is found here, before the show runs.
RunArgs prepare(const std::vector<std::string>& args, Show& show) {
  RunArgs run = parse_run_args(args);
  // Collects the files read from here on; the output checks below need it complete, so they come
  // after the show and the text screen.
  ReadFiles read;
  std::vector<std::string> warnings;
  load_show_source(run.source, show.content, &warnings, &read);
  // Warnings go to standard error, which keeps standard output free for the show, the trace or the
  // WAV.
  for (const auto& w : warnings) std::fprintf(stderr, "%s\n", w.c_str());
  if (!run.text_screen_path.empty()) {
    run.session.text_screen = read_text_screen_file(run.text_screen_path);
    read.add(run.text_screen_path, "the text screen");
  }
  // A .show image or 'builtin' loads well enough but is no folder to watch. With the error code, a
  // path that cannot be examined counts as no folder and gives the same message.
  if (run.watch) {
    std::error_code ec;
    if (!std::filesystem::is_directory(run.source, ec))
      throw UsageError("--watch needs a show folder as SOURCE");
  }
  for (const auto& [path, option] :
       {std::pair{run.session.trace_path, "--trace"}, std::pair{run.outputs.wav_path, "--wav"}}) {
    if (path.empty()) continue;
    check_output_file(path, option, true);
    // Standard output is not a path that could be one of the files read, so the comparison is left
    // out for it.
    if (!io::names_standard_output(path)) read.check_output(path, option);
  }
  for (const auto& [dir, extension, option] :
       {std::tuple{run.outputs.dump_dir, "bin", "--dump-dir"},
        std::tuple{run.outputs.png_dir, "png", "--png-dir"}}) {
    if (dir.empty()) continue;
    // The function tells which names in the folder this run would write. With --dump-frames 800
    // and --png-dir that is frame-000800.png, but not frame-000801.png.
    read.check_output_folder(dir, option, [&](const std::string& name) {
      return names_a_listed_frame(name, extension, run.outputs.dump_frames);
    });
  }
  // Folders are made last, once the checks above have passed, so that a refusal there leaves no
  // new folder behind. The result is kept because the second folder can still fail.
  std::string made;
  if (!run.outputs.dump_dir.empty()) made = make_output_dir(run.outputs.dump_dir, "--dump-dir");
  try {
    if (!run.outputs.png_dir.empty()) make_output_dir(run.outputs.png_dir, "--png-dir");
  } catch (const std::exception&) {
    // Refused: the folder made for the dumps goes too.
    std::error_code ec;
    // The error code keeps a failed removal from throwing, which would hide the error that led
    // here.
    if (!made.empty()) std::filesystem::remove_all(made, ec);
    // Rethrows the same exception with its own type, on which the exit status depends.
    throw;
  }
  return run;
}

// Chooses the host. The order of the tests is enough because parse_run_args has already refused
// --headless with --terminal and --watch with either.
int play(const RunArgs& run, Show& show) {
  if (run.headless) return host::run_headless(show, run.session, run.outputs);
  if (run.watch) {
    // Declared outside the try block and handed over by pointer, so it lives until run_in_window
    // has returned.
    FolderWatch watch(run.source);
    try {
      return host::run_in_window(show, run.session, &watch);
    } catch (const host::HostUnavailable& e) {
      // Thrown again as the same type with a longer text, so exit_status_of still gives 2.
      throw host::HostUnavailable(std::string("--watch plays in a window, and there is none: ") +
                                  e.what());
    }
  }
  // Without --terminal the choice between window and terminal is left to run_for_viewer.
  return run.terminal ? host::run_in_terminal(show, run.session)
                      : host::run_for_viewer(show, run.session, "mode13 run");
}

}  // namespace

int run_command(const std::vector<std::string>& args) {
  return run_command_body("run", [&] {
    // One Show serves the whole command: prepare fills its content, and play hands the same object
    // to the host.
    auto show = std::make_unique<Show>();
    const RunArgs run = prepare(args, *show);
    return play(run, *show);
  });
}

}  // namespace mode13::tools
