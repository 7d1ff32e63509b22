/*
 * Builds ready-made PC profiles, each starting from the defaults in profile.h with an adapter and
 * its starting video mode put in. Presets without the display combination call then clear that
 * flag, which is on by default.
 */
#include "platform/emulated/profile.h"

#include "platform/pc_facts.h"

namespace emulated {

namespace {

// Fields not set here keep their defaults, such as 25 rows and a two-button mouse.
Profile WithAdapter(Adapter adapter, uint8_t videoMode) {
  Profile profile;
  profile.adapter = adapter;
  profile.videoMode = videoMode;
  return profile;
}

}  // namespace

Profile Profile::Vga() {
  return WithAdapter(Adapter::Vga, pc::ColourTextMode);
}
Profile Profile::VgaMono() {
  return WithAdapter(Adapter::VgaMono, pc::MonochromeTextMode);
}
Profile Profile::Ega() {
  return WithAdapter(Adapter::Ega, pc::ColourTextMode);
}
Profile Profile::EgaMono() {
  return WithAdapter(Adapter::EgaMono, pc::MonochromeTextMode);
}

Profile Profile::EgaMonoOld() {
  Profile profile = EgaMono();
  profile.displayCombinationCall = false;
  return profile;
}

Profile Profile::Mcga() {
  return WithAdapter(Adapter::Mcga, pc::ColourTextMode);
}

Profile Profile::McgaMono() {
  // Starts in the colour text mode despite its monochrome monitor, unlike the VGA and EGA ones.
  return WithAdapter(Adapter::McgaMono, pc::ColourTextMode);
}

Profile Profile::Cga() {
  Profile profile = WithAdapter(Adapter::Cga, pc::ColourTextMode);
  profile.displayCombinationCall = false;
  return profile;
}

Profile Profile::Mda() {
  Profile profile = WithAdapter(Adapter::Mda, pc::MonochromeTextMode);
  profile.displayCombinationCall = false;
  return profile;
}

}  // namespace emulated
