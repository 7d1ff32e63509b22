// What an emulated PC is made of: its display adapter and monitor, the video mode and rows it
// starts in, its mouse driver, a multitasker, and the program's memory and environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulated {

enum class Adapter : uint8_t {
  Vga,       // VGA, analogue colour monitor
  VgaMono,   // VGA, analogue monochrome monitor
  Ega,       // EGA, colour monitor
  EgaMono,   // EGA, monochrome monitor
  Mcga,      // MCGA, colour monitor
  McgaMono,  // MCGA, analogue monochrome monitor
  Cga,       // CGA: no EGA BIOS, no display combination call
  Mda,       // monochrome display adapter in mode 7
};

enum class MouseDriver : uint8_t {
  None,  // the INT 33h vector is 0000:0000
  TwoButtons,
  ThreeButtons,
  BareIret,  // the INT 33h vector points at an IRET instruction
};

struct Profile {
  Adapter adapter = Adapter::Vga;
  // Whether the BIOS answers INT 10h 1A00h. VGA and MCGA always do; an EGA BIOS may or may not.
  bool displayCombinationCall = true;
  uint8_t videoMode = 3;  // the mode at start; Mda() sets 7
  uint8_t rows = 25;      // 25, 43 or 50 on EGA and VGA; CGA and MDA have 25
  MouseDriver mouse = MouseDriver::TwoButtons;
  // BX of the driver's reset; nullopt gives the button count of `mouse`.
  std::optional<uint16_t> mouseResetButtons;
  bool desqview = false;
  // Bytes of the program's heap; the program's memory block ends where the heap ends.
  uint32_t heapBytes = 40960;
  std::vector<std::string> environment = {"COMSPEC=C:\\COMMAND.COM"};

  static Profile Vga();
  static Profile VgaMono();
  static Profile Ega();
  static Profile EgaMono();
  // EGA, monochrome monitor, BIOS without the display combination call.
  static Profile EgaMonoOld();
  static Profile Mcga();
  static Profile McgaMono();
  static Profile Cga();
  static Profile Mda();

  // The profiles by the names of kelvorin-sim's --machine: vga, vga-mono, ega, ega-mono,
  // ega-mono-old, mcga, cga, mda.
  static std::optional<Profile> Named(std::string_view name);
};

}  // namespace emulated
