// The screen dump: the text in which tests, kelvorin-sim and the DOSBox tests show a text display,
// so that the emulated PC's screens and those taken under DOSBox compare as text.
//
//   --- screen 80x25 cursor C,R lines T-B     ("lines off" when the cursor is hidden)
//   one line per row of characters, code page 866 shown as UTF-8
//   --- attributes
//   one line per row of attributes, two upper-case hex digits per cell, no spaces
#pragma once

#include <string>

#include "platform/emulated/screen_image.h"

namespace emulated {

class Machine;

namespace testing {

std::string FormatScreenDump(const ScreenImage& screen);
// The machine's display as the program drew it (without a pointer that the mouse driver drew),
// dumped.
std::string DumpScreen(const Machine& machine);

}  // namespace testing

}  // namespace emulated
