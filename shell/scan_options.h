// The ten scan options of the main dialog's check list, the switch each stands for, and the
// scanner's command line built from them. The list shows each switch in capitals between
// highlight toggles; the command uses the lower-case switch.
#pragma once

#include <cstdint>

#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace shell {

using text::operator""_cp866;

constexpr uint8_t OptionCount = 10;
constexpr uint8_t OptionTextLength = 63;
constexpr uint8_t SerialDigits = 5;

// The switches of the command, in list order.
inline constexpr text::ShortString<2> SwitchTexts[OptionCount] = {
    "/f"_cp866, "/g"_cp866, "/s"_cp866, "/x"_cp866, "/q"_cp866,
    "/e"_cp866, "/m"_cp866, "/l"_cp866, "/z"_cp866, "/b"_cp866,
};

// A list text is its description, spaces up to column 57, and its switch in capitals between
// "~(" and ")~": the tables of texts hold the descriptions alone (shell_texts.h).
constexpr uint8_t DescriptionWidth = 57;
constexpr auto SwitchLead = "~(/"_cp866;
constexpr auto SwitchTail = ")~"_cp866;
constexpr uint8_t CapitalOffset = 'a' - 'A';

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
