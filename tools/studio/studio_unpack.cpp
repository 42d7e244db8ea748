// unpack_show, builtin_show and starter_show: the folders and images that the studio opens or
// starts from, made by the same code as 'mode13 unpack' and 'mode13 new'.

#include <memory>
#include <stdexcept>

#include "authoring/folder/starter.hpp"
#include "authoring/folder/unpack.hpp"
#include "authoring/outputs/show_in_file.hpp"
#include "content/builtin/builtin_image.hpp"
#include "content/image_header.hpp"
#include "tools/studio/json_text.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

namespace {

// Finishes an object that the caller has opened and given its own members: adds "files", closes it
// and takes the text. Names and bytes are added in the same pass, so the name at index n in the
// JSON belongs to result.files[n].
StudioResult folder_result(const authoring::MemoryFolder& folder, JsonText& json) {
  StudioResult result;
  json.key("files").begin_array();
  for (const auto& [name, bytes] : folder.files()) {
    json.value(name);
    result.files.push_back({name, bytes});
  }
  json.end_array().end_object();
  result.json = json.take();
  return result;
}

}  // namespace

StudioResult unpack_show(std::span<const std::uint8_t> bytes, const std::string& source,
                         const std::string& folder) {
  auto content = std::make_unique<ShowContent>();
  std::uint16_t version = 0;
  // Only ImageError becomes a failure result, with the source named in front; other exceptions go
  // on to the caller.
  try {
    version = authoring::read_show_in_file(bytes, *content);
  } catch (const ImageError& e) {
    return failure(source + ": " + e.what());
  }
  JsonText json;
  json.begin_object().member("ok", true).member("version", static_cast<int>(version));
  // "note" is always present, and is empty unless the image has the version that carries no check.
  json.member("note", version == kUncheckedImageVersion
                          ? source + ": " + authoring::kUncheckedImageNote
                          : std::string());
  return folder_result(authoring::unpacked_folder(*content, folder), json);
}

// Hands the built-in show over as one image file, not as a folder, so the JSON has no "files"
// list.
StudioResult builtin_show() {
  const ContentImage image = builtin_image();
  JsonText json;
  json.begin_object().member("ok", true).end_object();
  return {json.take(), {{"builtin.show", {image.begin(), image.end()}}}};
}

StudioResult starter_show(const std::string& folder, std::span<const std::uint8_t> picture,
                          const std::string& picture_name) {
  // Holds its own copy of the picture's bytes and stays in scope for the whole call that is given
  // its address.
  authoring::StarterPicture own{picture_name, {picture.begin(), picture.end()}};
  try {
    // An empty picture means that none was given: the null pointer asks for a starter without one,
    // and picture_name is then not passed on.
    const authoring::StarterFolder starter =
        authoring::starter_folder(folder, picture.empty() ? nullptr : &own);
    JsonText json;
    json.begin_object().member("ok", true).member("note", starter.note);
    return folder_result(starter.folder, json);
  } catch (const authoring::PictureRefused& e) {
    // A refused picture gives a failure with the exception's own text and no files, as nothing has
    // been added to a result yet.
    return failure(e.what());
  }
}

}  // namespace mode13::studio
