#pragma once

// An X server of a test's own (Xvfb) for the length of a test, where a program's window can be
// read back and keys typed into it with xdotool.

#include <memory>
#include <string>

#include "support/process.hpp"

namespace mode13::testing {

class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "1600x1200x24");  // WIDTHxHEIGHTxDEPTH
  ~Xvfb();  // ended with SIGTERM, the server removes its socket and lock file
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // The server is ours, still runs, and has taken a client.
  bool ready() const;
  const std::string& display() const { return display_; }
  // The environment of a program that opens its window there, with SDL's sound muted.
  EnvChanges env() const;

 private:
  std::string socket() const;

  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  bool taking_ = false;
};

}  // namespace mode13::testing
