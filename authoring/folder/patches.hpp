#pragma once

// Payload patches: the bytes by which one content differs from another, for what a show folder's
// settings and files cannot express (unpack writes them, show.toml applies them last).

#include <string_view>
#include <vector>

#include "authoring/settings/show_settings.hpp"
#include "content/show_content.hpp"

namespace mode13::authoring {

// The runs of bytes where `wanted` differs from `built`, with runs fewer than 8 equal bytes apart
// joined into one.
std::vector<PayloadPatch> payload_differences(const ShowContent& built, const ShowContent& wanted);

}  // namespace mode13::authoring
