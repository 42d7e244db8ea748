// gen-tour DIR: draws the tour show's picture and display font into the show folder DIR
// (examples/tour), where they are committed beside the script, the tune and show.toml.
#include <exception>
#include <iostream>

#include "io/file_errors.hpp"
#include "tools/gen-tour/tour_files.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gen-tour DIR\n";
    return 2;
  }
  try {
    mode13::tour::write_tour_files(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "gen-tour: " << mode13::io::error_text(e) << "\n";
    return 1;
  }
  return 0;
}
