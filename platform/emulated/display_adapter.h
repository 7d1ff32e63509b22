// What each adapter's BIOS knows and answers: which identification calls it has, the display
// code of its display combination call, and the character cell it uses.
#pragma once

#include <cstdint>

#include "platform/emulated/profile.h"

namespace emulated {

enum class CombinationCall : uint8_t { Never, IfProfileSays, Always };

struct DisplayAdapter {
  bool egaInformation = false;   // INT 10h 12h with BL 10h: EGA and VGA
  bool fontInformation = false;  // INT 10h 1130h and the rows and height in the BIOS data area
  CombinationCall combinationCall = CombinationCall::Never;
  uint8_t displayCode = 0;   // BL of INT 10h 1A00h
  bool monochrome = false;   // monitor
  uint8_t charHeight25 = 8;  // scan lines per character row at 25 rows
};

const DisplayAdapter& DisplayAdapterOf(Adapter adapter);

// INT 10h 1A00h answers on this machine.
bool AnswersCombinationCall(const Profile& profile);
// Scan lines per character row in the profile's row count.
uint8_t CharHeight(const Profile& profile);
// The cursor shape that a mode set leaves, as INT 10h 01h takes it (start line * 256 + end line).
uint16_t DefaultCursorShape(uint8_t videoMode);
// The segment of text-mode video memory in `videoMode`.
uint16_t VideoSegment(uint8_t videoMode);

}  // namespace emulated
