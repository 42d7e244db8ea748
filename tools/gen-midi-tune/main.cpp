// gen-midi-tune DIR: writes the MIDI file of the example show into the show folder DIR
// (examples/midi-tune), where it is committed beside the script and show.toml.
#include <exception>
#include <iostream>

#include "io/file_errors.hpp"
#include "tools/gen-midi-tune/example_tune.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gen-midi-tune DIR\n";
    return 2;
  }
  try {
    mode13::midi_example::write_example_files(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "gen-midi-tune: " << mode13::io::error_text(e) << "\n";
    return 1;
  }
  return 0;
}
