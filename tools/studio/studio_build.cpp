// build_show: 'mode13 build' of the studio's folder. The outputs are made by the same code as
// the command line's (authoring/outputs), from the player's bytes that the page hands in.

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "authoring/outputs/player_copy.hpp"
#include "authoring/outputs/web_page.hpp"
#include "content/content_image.hpp"
#include "tools/studio/diagnostics_json.hpp"
#include "tools/studio/studio_ops.hpp"

namespace mode13::studio {

namespace {

struct KindName {
  OutputKind kind;
  const char* name;    // as --target names it
  const char* what;    // as 'mode13 build' says what it wrote
  const char* ending;  // of the file's name
};
constexpr KindName kKinds[] = {
    {OutputKind::show, "show", "a content image", ".show"},
    {OutputKind::linux_intro, "linux", "a standalone intro", ""},
    {OutputKind::dos, "dos", "a DOS program", ".exe"},
    {OutputKind::web, "web", "a web page", ".html"},
    {OutputKind::windows, "windows", "a Windows program", ".exe"},
};

const KindName* kind_name(OutputKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

std::vector<std::uint8_t> output_bytes(OutputKind kind, const ContentImage& image,
                                       std::span<const std::uint8_t> player,
                                       const std::string& title) {
  if (kind == OutputKind::show) return {image.begin(), image.end()};
  if (player.empty()) throw std::runtime_error("no player was given to build it from");
  if (kind != OutputKind::web) return authoring::player_with_image(player, image);
  const std::string page = authoring::page_with_show(
      std::string_view(reinterpret_cast<const char*>(player.data()), player.size()), image, title);
  return {page.begin(), page.end()};
}

}  // namespace

StudioResult build_show(const StudioShow& show, OutputKind kind,
                        std::span<const std::uint8_t> player, const std::string& title) {
  const KindName* k = kind_name(kind);
  if (!k) return failure("no such kind of output: " + std::to_string(static_cast<int>(kind)));
  const LoadedShow loaded = show.load();
  JsonText json;
  json.begin_object().member("ok", loaded.ok).member("kind", k->name);
  // The lines 'mode13 build' prints: the errors when there are any, else the warnings.
  json.key("lines").begin_array();
  for (const auto& d : loaded.diagnostics.in_file_order())
    if (!loaded.ok ? d.severity == authoring::Severity::error
                   : d.severity != authoring::Severity::error)
      json.value(authoring::Diagnostics::one_line(d));
  json.end_array();
  write_diagnostics(json, loaded.diagnostics, show.name());
  StudioResult result;
  if (loaded.ok) {
    try {
      const std::string name =
          title.empty() ? std::filesystem::path(show.name()).filename().string() : title;
      const std::string file = name + k->ending;
      result.files.push_back(
          {file, output_bytes(kind, write_image(*loaded.content), player, title)});
      json.member("file", file).member("what", k->what);
    } catch (const std::runtime_error& e) {
      return failure(std::string("cannot build ") + k->what + ": " + e.what());
    }
  }
  json.end_object();
  result.json = json.take();
  return result;
}

}  // namespace mode13::studio
