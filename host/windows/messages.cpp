/*
 * Settles at construction whether messages have a stream to go to; say follows that choice from
 * then on. Strings are UTF-8 here and become UTF-16 just for the message box, while program_name
 * goes the other way, from the UTF-16 path to UTF-8.
 */
#include "host/windows/messages.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <vector>

namespace mode13::host {

namespace {

bool usable(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  // A standard handle can be null, invalid or of unknown type, and each of these counts as nowhere
  // to write.
  return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

std::wstring wide(const std::string& utf8) {
  // The first call measures, the second fills. The length is passed, so no terminator is counted;
  // empty text measures 0 and gives an empty string.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace

Messages::Messages(std::string program) : program_(std::move(program)) {
  const bool out = usable(STD_OUTPUT_HANDLE), err = usable(STD_ERROR_HANDLE);
  if (!out || !err) {
    // Started from a command prompt: its console takes what has nowhere else to go.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
      // Just the missing stream is reopened, so one redirected to a file or pipe stays there.
      if (!out) std::freopen("CONOUT$", "w", stdout);
      if (!err) std::freopen("CONOUT$", "w", stderr);
      to_stream_ = true;
    }
  }
  to_stream_ = to_stream_ || err;
  // The show's bytes as it writes them (its one CR); the messages as Windows' text lines (CR LF).
  _setmode(_fileno(stdout), _O_BINARY);
}

void Messages::say(const std::string& line) const {
  if (to_stream_) {
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.c_str());
    std::fflush(stderr);
    return;
  }
  MessageBoxW(nullptr, wide(line).c_str(), wide(program_).c_str(), MB_OK | MB_ICONINFORMATION);
}

std::string program_name() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return "intro";
    // A path that does not fit is cut and fills the buffer, so n equals its size: 260 elements
    // then become 520, and so on until it fits.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::wstring name(path.begin(), path.end());
  const auto slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0)
    name.resize(name.size() - 4);
  return name.empty() ? "intro" : utf8(name);
}

}  // namespace mode13::host
