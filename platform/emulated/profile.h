// What an emulated PC is made of: its display adapter and monitor, the video mode and rows it
// starts in, its mouse driver, a multitasker, extended and expanded memory, its drive, and the
// program's memory and environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// Drive C: as tests make it fail. A folder that is missing is one that the test does not make.
struct DriveFaults {
  // The room left on the drive: a write that would take more writes what fits, fewer bytes than
  // asked or none, as on a full disk; each file that grows takes from it, each one deleted or cut
  // gives back.
  uint32_t freeBytes = 32 * 1024 * 1024;
  // Creates, deletes, writes and opens for writing fail with 5 (access denied).
  bool readOnly = false;
  // Every read gives its first byte other than the file holds, as a bad sector would.
  bool readsDiffer = false;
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
  // The driver draws its text pointer into video memory while it is shown, as a real one does
  // (mouse.h); otherwise the pointer is only the driver's record, and the screen never shows it.
  bool mousePointerDrawn = false;
  bool desqview = false;
  // Extended memory behind an XMS driver, in KB; 0 for none, when INT 2Fh 4300h finds no
  // driver. DOSBox's (memsize=16) has 15,168 KB free.
  uint16_t extendedMemoryKb = 15168;
  // Expanded memory behind an EMS driver on INT 67h, in pages of 16 KB; 0 for none, when vector
  // 67h leads to no driver's name. DOSBox's has 1,024.
  uint16_t expandedMemoryPages = 1024;
  DriveFaults drive;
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
};

}  // namespace emulated
