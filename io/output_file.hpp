#pragma once

// An output that may also be a stream: a file written through an AtomicFile, or standard output
// when its name is "-".

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "io/atomic_file.hpp"

namespace mode13::io {

// The name that stands for standard output.
inline constexpr const char* kStandardOutputName = "-";

inline bool names_standard_output(const std::string& path) {
  return path == kStandardOutputName;
}

class OutputFile {
 public:
  // Throws std::runtime_error as AtomicFile does.
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* stream() { return file_ ? file_->stream() : standard_output_; }
  bool is_standard_output() const { return !file_; }

  // Puts a file in place (AtomicFile::commit), or flushes standard output; throws
  // std::runtime_error when the output could not be written whole.
  void commit();

 private:
  std::optional<AtomicFile> file_;
  // The stream onto standard output, and the error of its first failed write (an errno value),
  // which later writes and flushes no longer tell.
  std::FILE* standard_output_ = nullptr;
  std::unique_ptr<int> standard_output_error_;
};

}  // namespace mode13::io
