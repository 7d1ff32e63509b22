#include "platform/emulated/profile.h"

namespace emulated {

namespace {

Profile WithAdapter(Adapter adapter, uint8_t videoMode) {
  Profile profile;
  profile.adapter = adapter;
  profile.videoMode = videoMode;
  return profile;
}

// Monochrome monitors start in mode 7: an EGA cannot drive one in mode 3, and a VGA BIOS
// chooses mode 7 when it finds one.
constexpr uint8_t ColourTextMode = 3;
constexpr uint8_t MonochromeTextMode = 7;

struct NamedProfile {
  std::string_view name;
  Profile (*make)();
};

constexpr NamedProfile NamedProfiles[] = {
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

Profile Profile::Vga() {
  return WithAdapter(Adapter::Vga, ColourTextMode);
}
Profile Profile::VgaMono() {
  return WithAdapter(Adapter::VgaMono, MonochromeTextMode);
}
Profile Profile::Ega() {
  return WithAdapter(Adapter::Ega, ColourTextMode);
}
Profile Profile::EgaMono() {
  return WithAdapter(Adapter::EgaMono, MonochromeTextMode);
}

Profile Profile::EgaMonoOld() {
  Profile profile = EgaMono();
  profile.displayCombinationCall = false;
  return profile;
}

Profile Profile::Mcga() {
  return WithAdapter(Adapter::Mcga, ColourTextMode);
}

Profile Profile::McgaMono() {
  return WithAdapter(Adapter::McgaMono, ColourTextMode);
}

Profile Profile::Cga() {
  Profile profile = WithAdapter(Adapter::Cga, ColourTextMode);
  profile.displayCombinationCall = false;
  return profile;
}

Profile Profile::Mda() {
  Profile profile = WithAdapter(Adapter::Mda, MonochromeTextMode);
  profile.displayCombinationCall = false;
  return profile;
}

std::optional<Profile> Profile::Named(std::string_view name) {
  for (const NamedProfile& named : NamedProfiles) {
    if (named.name == name) return named.make();
  }
  return std::nullopt;
}

}  // namespace emulated
