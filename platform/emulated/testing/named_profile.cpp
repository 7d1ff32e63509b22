/*
 * Turns a machine's name into a newly made profile by a linear search of a fixed table.
 */
#include "platform/emulated/testing/named_profile.h"

namespace emulated::testing {

namespace {

struct Named {
  std::string_view name;
  Profile (*make)();
};

constexpr Named NamedProfiles[] = {
    {"vga", &Profile::Vga},
    {"vga-mono", &Profile::VgaMono},
    {"ega", &Profile::Ega},
    {"ega-mono", &Profile::EgaMono},
    {"ega-mono-old", &Profile::EgaMonoOld},
    {"mcga", &Profile::Mcga},
    {"cga", &Profile::Cga},
    {"mda", &Profile::Mda},
};

}  // namespace

// The whole name must match, case included: "ega-mono" is not taken for "ega", and "VGA" gives
// none.
std::optional<Profile> NamedProfile(std::string_view name) {
  for (const Named& named : NamedProfiles) {
    if (named.name == name) return named.make();
  }
  return std::nullopt;
}

}  // namespace emulated::testing
