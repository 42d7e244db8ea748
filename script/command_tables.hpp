#pragma once

// The dispatch tables of the script's commands: the group letters, and for each group its command
// letters with the operations that carry them out, in the same order.

#include <array>
#include <span>

#include "script/command_context.hpp"

namespace mode13 {

using CommandOperation = void (*)(const CommandContext&);

struct CommandGroup {
  // The group's zero-ended command letters; null for group M, which has no command letter and
  // one operation.
  const char* letters;
  std::span<const CommandOperation> operations;  // operation i carries out letter i
};

inline constexpr std::size_t kCommandGroupCount = 5;

// "CMPTS", zero-ended; group i of kCommandGroups belongs to letter i.
extern const char kGroupLetters[];
extern const std::array<CommandGroup, kCommandGroupCount> kCommandGroups;

}  // namespace mode13
