#include "tools/common/show_source.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

#include "authoring/folder/show_folder.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/content_image.hpp"
#include "io/whole_file.hpp"

namespace mode13::tools {

namespace {

void load_show_folder_source(const std::string& source, ShowContent& content,
                             std::vector<std::string>* warnings) {
  authoring::Diagnostics diagnostics;
  const bool ok = authoring::load_show_folder(source, content, diagnostics);
  std::string errors;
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
                      std::vector<std::string>* warnings) {
  if (source == "builtin") {
    const ContentImage image = builtin_image();
    read_image(image, content);
    return;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(source, ec)) {
    load_show_folder_source(source, content, warnings);
    return;
  }
  std::string why;
  const auto bytes = io::read_whole_file(source, kMaxSourceBytes, why);
  if (!bytes) throw SourceError(source + ": " + why);
  std::uint16_t version = 0;
  try {
    if (has_image_magic(*bytes)) {
      version = read_image(*bytes, content);
    } else {
      const auto offset = find_embedded_image(*bytes);
      if (!offset) throw ImageError("neither a content image nor a built intro");
      version = read_image(std::span(*bytes).subspan(*offset, kImageSize), content);
    }
  } catch (const ImageError& e) {
    throw SourceError(source + ": " + e.what());
  }
  if (version == kUncheckedImageVersion && warnings)
    warnings->push_back(source + ": " + kUncheckedImageNote);
}

}  // namespace mode13::tools
