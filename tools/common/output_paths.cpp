/*
 * Checks output places and sound lengths, and turns what it finds into one error that names the
 * option at fault. A bad place leaves as io::OutputPlaceError, a sound too long as UsageError.
 * Folders made by make_output_dir stay, and their topmost one is returned so that the caller can
 * undo them.
 */
#include "tools/common/output_paths.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "io/atomic_file.hpp"
#include "io/file_errors.hpp"
#include "io/output_file.hpp"
#include "io/wav_writer.hpp"
#include "machine/pc/speaker_synth.hpp"
#include "tools/common/arg_reader.hpp"
#include "tools/common/numbers.hpp"

namespace mode13::tools {

namespace {

[[noreturn]] void refuse(const char* option, const std::string& path, const std::string& why) {
  throw io::OutputPlaceError(std::string(option) + " " + path + ": " + why);
}

}  // namespace

std::string make_output_dir(const std::string& dir, const char* option) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string made;
  if (fs::exists(dir, ec)) {
    if (!fs::is_directory(dir, ec)) refuse(option, dir, "not a folder");
  } else {
    fs::path top = fs::path(dir).lexically_normal();
    // A trailing slash, as in out/, leaves an empty last part; dropping it lets the climb start at
    // the folder itself.
    if (!top.has_filename()) top = top.parent_path();
    // Climbs while the parent is missing: when only a exists, a/b/c gives a/b. This has to come
    // before create_folders, after which no parent is missing.
    while (top.has_parent_path() && top.parent_path() != top && !fs::exists(top.parent_path(), ec))
      top = top.parent_path();
    try {
      io::create_folders(dir);
    } catch (const std::runtime_error& e) {
      throw io::OutputPlaceError(std::string(e.what()) + " (" + option + ")");
    }
    made = top.string();
  }
  if (::access(dir.c_str(), W_OK) != 0) refuse(option, dir, "folder is not writable");
  return made;
}

void check_output_file(const std::string& path, const char* option, bool stream) {
  namespace fs = std::filesystem;
  if (stream && io::names_standard_output(path)) return;
  std::error_code ec;
  // is_directory follows links, so a link to a folder is left for output_place_problem to judge.
  if (fs::is_directory(path, ec) && !fs::is_symlink(path, ec)) refuse(option, path, "is a folder");
  if (const std::string problem = io::output_place_problem(path); !problem.empty())
    refuse(option, path, problem + (stream ? "; give a file name, or - for standard output" : ""));
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent part and goes into the current folder.
  const std::string dir = parent.empty() ? "." : parent.string();
  if (!fs::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0)
    refuse(option, path, "folder " + dir + " does not exist or is not writable");
  // Access rights do not tell everything (a file system that takes no new files, for one): a
  // temporary file tried there does, and is gone again at once.
  try {
    const io::AtomicFile trial(path);
  } catch (const io::OutputPlaceError& e) {
    throw io::OutputPlaceError(std::string(option) + " " + e.what());
  }
}

pc::Nanos longest_wav_sound() {
  // Multiplying before dividing keeps the fraction of a second that whole samples divided by the
  // rate would lose.
  return io::WavWriter::kMaxSamples * pc::kNanosPerSecond / pc::SpeakerSynth::kSampleRate;
}

void check_sound_length(pc::Nanos longest, const std::string& cause, const char* holder) {
  const pc::Nanos most = longest_wav_sound();
  // A sound of exactly the longest length passes; 86400 s against 44739.2 s is refused.
  if (longest <= most) return;
  char fits[64];
  std::snprintf(fits, sizeof fits, "%.1f s (%.1f hours)",
                static_cast<double>(most) / pc::kNanosPerSecond,
                static_cast<double>(most) / (3600.0 * pc::kNanosPerSecond));
  throw UsageError(cause + ": the sound would be up to " + seconds_text(longest) + " s long, and " +
                   holder + " holds at most " + fits + "; give at most that");
}

}  // namespace mode13::tools
