/*
 * Decides how a command's end becomes an exit status and a message. run_command_body catches what
 * the body throws, prints it and asks exit_status_of for the number; finish_standard_output comes
 * last, since buffered output can still fail after the body has returned.
 */
#include "tools/mode13/exit_status.hpp"

#include <cerrno>
#include <cstdio>

#include "host/headless/ffmpeg_pipe.hpp"
#include "host/realtime/host_unavailable.hpp"
#include "io/atomic_file.hpp"
#include "io/file_errors.hpp"
#include "tools/common/arg_reader.hpp"
#include "tools/common/show_source.hpp"

namespace mode13::tools {

namespace {

template <typename Error>
bool is(const std::exception& error) {
  return dynamic_cast<const Error*>(&error) != nullptr;
}

}  // namespace

int exit_status_of(const std::exception& error) {
  // A show folder's errors come before the SourceError it derives from.
  if (is<ShowFolderError>(error)) return kExitFailed;
  if (is<UsageError>(error) || is<SourceError>(error) || is<io::OutputPlaceError>(error) ||
      is<CannotRun>(error) || is<host::HostUnavailable>(error) || is<host::FfmpegMissing>(error))
    return kExitCannotRun;
  return kExitFailed;
}

int finish_standard_output(int status) {
  // Cleared so that a write that failed earlier, with nothing left to flush now, is not reported
  // with a stale reason.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (flushed && !std::ferror(stdout)) return status;
  const int error = errno;
  // Statuses 1 and 2 already came with a message, so they stand; 0 or 3 becomes 1 when the output
  // was lost.
  if (status == kExitFailed || status == kExitCannotRun) return status;
  std::fprintf(stderr, "mode13: standard output: cannot write%s%s\n", error ? ": " : "",
               error ? io::file_error_text(error).c_str() : "");
  return kExitFailed;
}

int run_command_body(const char* command, const std::function<int()>& body) {
  try {
    return body();
  } catch (const ShowFolderError& e) {
    std::fprintf(stderr, "%s\n", e.what());  // each line names its own file and place
    return exit_status_of(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mode13 %s: %s\n", command, io::error_text(e).c_str());
    return exit_status_of(e);
  }
}

}  // namespace mode13::tools
