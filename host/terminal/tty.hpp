#pragma once

// The controlling terminal, taken over for the show: raw keyboard, the alternate screen, the
// cursor hidden. Everything is put back by restore(), which every way out calls.

#include <termios.h>

#include <string>
#include <string_view>

namespace mode13::host {

class Tty {
 public:
  // Opens /dev/tty; throws HostUnavailable when there is none or it is not a terminal.
  Tty();
  ~Tty();  // restores
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Raw keyboard (no echo, no line editing, no signals from keys), alternate screen, no cursor.
  void take_over();
  // Main screen, visible cursor, the terminal's own modes. Safe to call more than once.
  void restore();

  struct Size {
    int columns = 80;
    int rows = 24;
  };
  Size size() const;

  // Writes everything; false when the terminal cannot take it (hung up, closed).
  bool write(std::string_view bytes);
  // Whatever the keyboard sent since the last read, without waiting.
  std::string read_available();

 private:
  int fd_ = -1;
  termios saved_{};
  bool taken_ = false;
};

}  // namespace mode13::host
