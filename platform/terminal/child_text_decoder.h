// A host program's output as the DOS console draws it: its UTF-8 turned into code page 866, so
// that Cyrillic file names read right in the window. A character that the code page lacks, and
// bytes that are no UTF-8, become "?"; control bytes pass unchanged, for the output hook to draw
// as it draws any DOS program's. A character cut between two reads waits for the next one.
#pragma once

#include <string>
#include <string_view>

namespace terminal {

class ChildTextDecoder {
 public:
  // The code page 866 bytes of `chunk`, with what an earlier chunk left unfinished before it.
  std::string Decode(std::string_view chunk);
  // What is left unfinished once the output has ended: "?" for a cut character, else nothing.
  std::string Finish();

 private:
  std::string pending_;
};

}  // namespace terminal
