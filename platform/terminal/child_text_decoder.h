// A host program's output as the DOS console draws it: its text, in the locale's charset (UTF-8,
// or an 8-bit one such as KOI8-R), turned into code page 866, so that Cyrillic file names read
// right in the window. A character that the code page lacks, and bytes that are no UTF-8, become
// "?"; control bytes pass unchanged, for the output hook to draw as it draws any DOS program's,
// and no other character becomes one of the controls the console acts on.
// A UTF-8 character cut between two reads waits for the next one.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/terminal_charset.h"

namespace terminal {

class ChildTextDecoder {
 public:
  // `eightBit`: the code page 866 character of each byte from 80h up in an 8-bit charset; null
  // for UTF-8. It must outlive the decoder.
  explicit ChildTextDecoder(const EightBitCharacters* eightBit = nullptr) : eightBit_(eightBit) {}

  // The code page 866 bytes of `chunk`, with what an earlier chunk left unfinished before it.
  std::string Decode(std::string_view chunk);
  // What is left unfinished once the output has ended: "?" for a cut character, else nothing.
  std::string Finish();

 private:
  const EightBitCharacters* eightBit_;
  std::string pending_;
};

}  // namespace terminal
