// The texts that the shell shows in one language, packed when compiled: the options of the
// dialog's list, the serial field's label, the beta mark and the key line, the About box, the
// closing notice and the advertisement's picture. The program hands one table to KelvorinMain at
// start-up; the Russian texts are the program's own, and the MS-DOS program has no others.
#pragma once

#include <cstdint>

#include "text/packed_texts.h"

namespace shell {

constexpr uint8_t AboutLineCount = 11;

struct ShellTexts {
  text::PackedTextsRef optionDescriptions;  // 10, without their padding and switch
  text::TextView serialLabel;
  text::TextView betaMark;
  text::TextView keyHelp;
  text::PackedTextsRef aboutLines;   // rows 10 to 20 of the box
  text::PackedTextsRef noticeLines;  // 16, without their ends and fill (closing_notice_lines.h)
  const uint8_t* advertImage;        // CrunchedImage data of 25 rows
  uint16_t advertImageBytes;
};

extern const ShellTexts RussianTexts;

// The table of this run: the Russian one unless a host program chose another before it started
// the shell. Nothing on MS-DOS writes it, so that its build reads the Russian texts as constants.
extern const ShellTexts* MainTexts;

}  // namespace shell
