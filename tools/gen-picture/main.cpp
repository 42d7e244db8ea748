// gen-picture OUTPUT: writes the built-in title picture (palette, then pixels) to OUTPUT.
//
// The bytes go to a temporary file next to OUTPUT first and are renamed into place only once
// complete, so an interrupted run never leaves a truncated picture behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "content/artwork/shipped_picture.hpp"

namespace {

bool write_file(const std::filesystem::path& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(data, static_cast<std::streamsize>(size));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gen-picture OUTPUT\n";
    return 1;
  }
  const std::filesystem::path output = argv[1];
  std::filesystem::path temporary = output;
  temporary += ".tmp";

  const auto picture = mode13::generate_shipped_picture();
  if (!write_file(temporary, reinterpret_cast<const char*>(picture.data()), picture.size())) {
    std::cerr << "gen-picture: cannot write " << temporary.string() << "\n";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return 1;
  }
  std::error_code error;
  std::filesystem::rename(temporary, output, error);
  if (error) {
    std::cerr << "gen-picture: cannot rename " << temporary.string() << " to " << output.string()
              << ": " << error.message() << "\n";
    std::filesystem::remove(temporary, error);
    return 1;
  }
  return 0;
}
