#include "tools/mode13/web_page.hpp"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "content/page_image.hpp"
#include "io/atomic_file.hpp"
#include "io/whole_file.hpp"
#include "tools/mode13/exit_status.hpp"

namespace mode13::tools {

namespace {

namespace fs = std::filesystem;

std::string html_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// The one stretch of `page` between `start` and the next `end`, as [begin, end) of what lies
// between them.
std::pair<std::size_t, std::size_t> single_stretch(std::string_view page, std::string_view start,
                                                   std::string_view end, const char* what) {
  const std::size_t at = page.find(start);
  if (at == std::string_view::npos || page.find(start, at + 1) != std::string_view::npos)
    throw std::runtime_error(std::string("the web player's page has no single ") + what);
  const std::size_t inner = at + start.size();
  const std::size_t stop = page.find(end, inner);
  if (stop == std::string_view::npos)
    throw std::runtime_error(std::string("the web player's page has no end to its ") + what);
  return {inner, stop};
}

}  // namespace

std::string page_with_show(std::string_view page, const ContentImage& image,
                           std::string_view title) {
  const auto [block, block_end] =
      single_stretch(page, kShowBlockStart, kShowBlockEnd, "show block");
  const auto [name, name_end] = single_stretch(page, "<title>", "</title>", "title");
  if (name_end > block)
    throw std::runtime_error("the web player's page has its title after its show");
  std::string out;
  out.append(page.substr(0, name));
  out += html_escaped(title);
  out.append(page.substr(name_end, block - name_end));
  out += '\n';
  out += base64_lines(image);
  out.append(page.substr(block_end));
  return out;
}

std::string show_title(const std::string& source) {
  if (source == "builtin") return "Mode13";
  std::error_code ec;
  fs::path path = fs::weakly_canonical(source, ec);
  if (ec) path = source;
  if (path.filename().empty()) path = path.parent_path();
  return fs::is_directory(path, ec) ? path.filename().string() : path.stem().string();
}

std::string web_page(const fs::path& player, const ContentImage& image, const std::string& title) {
  std::string why;
  const std::optional<std::vector<std::uint8_t>> bytes = io::read_whole_file(player, why);
  if (!bytes) throw CannotRun(player.string() + ": " + why);
  try {
    return page_with_show(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), image,
        title);
  } catch (const std::runtime_error& e) {
    throw CannotRun(player.string() + ": " + e.what());
  }
}

}  // namespace mode13::tools
