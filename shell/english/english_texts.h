// The shell's texts in English, laid out in the cells of the Russian ones, for the host programs
// (kelvorin --english, kelvorin-sim --english). The MS-DOS program does not link them.
#pragma once

#include <cstdint>

#include "shell/shell_texts.h"

namespace shell {

extern const ShellTexts EnglishTexts;

// The advertisement with its offers in English: tools/advert/advert_english.txt, crunched.
constexpr uint16_t EnglishAdvertImageBytes = 785;
extern const uint8_t EnglishAdvertImage[EnglishAdvertImageBytes];

}  // namespace shell
