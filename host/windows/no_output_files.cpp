// The Windows player writes no file. The session (host/session/) can write a trace file through
// io's output files, which `mode13 run --trace` asks for; io writes files through POSIX calls that
// Windows lacks. The player never names a trace, so the Windows build links these in place of
// io's: asked for an output file, they refuse.

#include <stdexcept>

#include "io/output_file.hpp"

namespace mode13::io {

OutputFile::OutputFile(const std::string& path) {
  throw std::runtime_error(path + ": the Windows player writes no files");
}

OutputFile::~OutputFile() = default;

void OutputFile::commit() {}

TemporaryFile::~TemporaryFile() = default;  // never made

}  // namespace mode13::io
