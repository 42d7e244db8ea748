// zip_show and read_zip_folder: the show folder as a .zip archive and back
// (authoring/folder/zip_archive.hpp), for the studio's downloads and the archives it opens.

#include <filesystem>

#include "authoring/folder/zip_archive.hpp"
#include "tools/studio/json_text.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

StudioResult zip_show(const StudioShow& show) {
  // Only the last part of the name is used: "shows/tour" gives "tour.zip". A name ending in a
  // separator, such as "tour/", has an empty last part and gives "show.zip".
  const std::string folder = std::filesystem::path(show.name()).filename().string();
  const std::string file = (folder.empty() ? std::string("show") : folder) + ".zip";
  StudioResult result;
  // The archive is written with folder itself, which may be empty; the "show" fallback names only
  // the download.
  result.files.push_back({file, authoring::write_zip(show.folder().files(), folder)});
  JsonText json;
  json.begin_object().member("ok", true).member("file", file).end_object();
  result.json = json.take();
  return result;
}

StudioResult read_zip_folder(std::span<const std::uint8_t> bytes, const std::string& source) {
  // Declared outside the try so that the files outlive it; a ZipError returns before any JSON is
  // begun.
  authoring::ZipFolder zip;
  try {
    zip = authoring::read_zip(bytes, source);
  } catch (const authoring::ZipError& e) {
    return failure(e.what());
  }
  StudioResult result;
  JsonText json;
  json.begin_object().member("ok", true).member("folder", zip.folder);
  json.key("files").begin_array();
  // Each file's bytes are moved out of zip, which is not used again, and names and files keep the
  // same order.
  for (auto& [name, content] : zip.files) {
    json.value(name);
    result.files.push_back({name, std::move(content)});
  }
  json.end_array().end_object();
  result.json = json.take();
  return result;
}

}  // namespace mode13::studio
