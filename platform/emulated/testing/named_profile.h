// The machines by the names of kelvorin-sim's --machine: vga, vga-mono, ega, ega-mono,
// ega-mono-old, mcga, cga, mda.
#pragma once

#include <optional>
#include <string_view>

#include "platform/emulated/profile.h"

namespace emulated::testing {

// The profile named, or none for a name that is not among them.
std::optional<Profile> NamedProfile(std::string_view name);

}  // namespace emulated::testing
