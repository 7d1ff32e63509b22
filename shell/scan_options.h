// The ten scan options of the main dialog's check list, the switch each stands for, and the
// scanner's command line built from them. The list shows each switch in capitals between
// highlight toggles; the command uses the lower-case switch.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace shell {

constexpr uint8_t OptionCount = 10;
constexpr uint8_t OptionTextLength = 63;
constexpr uint8_t SerialDigits = 5;

// The list text of option 1..10, in list order: 63 characters, the switch between tildes.
text::String OptionText(uint8_t option);

struct ScanInputs {
  bool options[OptionCount] = {};  // in list order
  text::TextView driveText;        // " *  ", " A: " .. " Z: ", or empty
  text::TextView serialText;       // the digits typed, at most 5
};

// "MIRAVELT.EXE " + drive + " /pKELVORIN.RPT" + the switches of options 1..8, 10, then 9 (so
// the serial digits follow "/z" directly), then the serial text.
text::String BuildScanCommand(const ScanInputs& inputs);

// Runs the command through the command interpreter with the whole screen as the scanner's
// window in 56h, brown on magenta. A scanner that does not start shows nothing here.
void RunScan(const ScanInputs& inputs);

}  // namespace shell
