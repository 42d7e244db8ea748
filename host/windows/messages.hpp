#pragma once

// Where the Windows player's one-line messages go. It is a program without a console window of
// its own: its messages go to the standard error it was given (a file or pipe of whatever
// started it), else to the console of the program that started it (a command prompt), else to a
// message box. The show's standard output goes the same way, but never to a box. The lines end as
// Windows' text lines do, in CR LF; the show's output keeps its bytes.

#include <string>

namespace mode13::host {

class Messages {
 public:
  // `program` starts each line ("tour: no sound device; ...") and titles the box.
  explicit Messages(std::string program);

  void say(const std::string& line) const;

 private:
  std::string program_;
  bool to_stream_ = false;  // standard error takes them
};

// The program's file name without its folder and ".exe", for its messages: a built TOUR.exe
// says "TOUR: ...".
std::string program_name();

}  // namespace mode13::host
