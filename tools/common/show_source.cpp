/*
 * Turns a SOURCE argument into show content, trying the built-in name first, then a folder, then a
 * single file. A folder is read through a wrapper that notes its files as the loader asks for
 * them, while a single file is read whole and searched for its image. Warnings and the list of
 * files read go to optional outputs, either of which may be null.
 */
#include "tools/common/show_source.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "authoring/folder/show_folder.hpp"
#include "authoring/outputs/show_in_file.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "io/whole_file.hpp"

namespace mode13::tools {

namespace {

constexpr const char* kShowFile = "a file of the show";

// A show folder on disk that notes every file it gives.
class NotedFolder final : public authoring::FolderSource {
 public:
  NotedFolder(const std::string& dir, ReadFiles* read) : disk_(dir), read_(read) {}
  const std::filesystem::path& path() const override { return disk_.path(); }
  std::optional<std::vector<std::uint8_t>> read(const std::string& name, std::uintmax_t max_bytes,
                                                std::string& why) const override {
    auto bytes = disk_.read(name, max_bytes, why);
    // Only a successful read is noted; a file that could not be read is not recorded here.
    if (bytes && read_) read_->add((disk_.path() / name).string(), kShowFile);
    return bytes;
  }

 private:
  authoring::DiskFolder disk_;
  ReadFiles* read_;
};

void load_show_folder_source(const std::string& source, ShowContent& content,
                             std::vector<std::string>* warnings, ReadFiles* read) {
  authoring::Diagnostics diagnostics;
  const bool ok = authoring::load_show_folder(NotedFolder(source, read), content, diagnostics);
  std::string errors;
  // Errors are joined into one message. Warnings reach the caller even when the load fails,
  // because the throw comes after the loop.
  for (const auto& d : diagnostics.in_file_order()) {
    const std::string line = authoring::Diagnostics::one_line(d);
    if (d.severity == authoring::Severity::error) {
      if (!errors.empty()) errors += '\n';
      errors += line;
    } else if (warnings) {
      warnings->push_back(line);
    }
  }
  if (!ok) throw ShowFolderError(errors);
}

}  // namespace

void load_show_source(const std::string& source, ShowContent& content,
                      std::vector<std::string>* warnings, ReadFiles* read) {
  // Tested before the disk, so a folder of this name needs a path such as "./builtin".
  if (source == "builtin") {
    const ContentImage image = builtin_image();
    read_image(image, content);
    return;
  }
  std::error_code ec;
  // With an error code this does not throw: a missing path gives false and falls through to the
  // file read, which supplies the reason.
  if (std::filesystem::is_directory(source, ec)) {
    load_show_folder_source(source, content, warnings, read);
    return;
  }
  std::string why;
  const auto bytes = io::read_whole_file(source, kMaxSourceBytes, why);
  if (!bytes) throw SourceError(source + ": " + why);
  // Noted before parsing, so the file is recorded even if its image is refused.
  if (read) read->add(source, kShowFile);
  std::uint16_t version = 0;
  try {
    version = authoring::read_show_in_file(*bytes, content);
  } catch (const ImageError& e) {
    throw SourceError(source + ": " + e.what());
  }
  if (version == kUncheckedImageVersion && warnings)
    warnings->push_back(source + ": " + kUncheckedImageNote);
}

}  // namespace mode13::tools
