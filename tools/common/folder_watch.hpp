#pragma once

// Watching a show folder while it plays: a change to any of its files (show.toml and every file
// below the folder) reads the folder again; a good show replaces the playing one, errors are
// said on standard error while the last good show keeps playing.

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "host/realtime/driver_parts.hpp"

namespace mode13::tools {

class FolderWatch final : public host::ContentWatch {
 public:
  // How often the folder is looked at.
  static constexpr std::chrono::milliseconds kInterval{250};

  explicit FolderWatch(std::filesystem::path dir);

  bool poll(ShowContent& content) override;

 private:
  struct Stamp {
    std::filesystem::file_time_type written;
    std::uintmax_t size;
    bool operator==(const Stamp&) const = default;
  };
  using Snapshot = std::map<std::string, Stamp>;
  Snapshot snapshot() const;

  std::filesystem::path dir_;
  Snapshot seen_;
  std::chrono::steady_clock::time_point next_look_;
};

}  // namespace mode13::tools
