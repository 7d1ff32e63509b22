#include "launcher/environment.h"

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "text/short_string.h"

namespace launcher {

namespace {

constexpr uint16_t LastOffset = 0xFFFF;
constexpr uint8_t FirstHigh = 0x81;
constexpr uint8_t LastHigh = 0xA7;
static_assert(sizeof UpCaseHighTable == LastHigh - FirstHigh + 1);

pc::FarPtr EnvironmentBlock() {
  return pc::MakeFar(pc::PeekWord(pc::MakeFar(pc::ProgramSegment(), pc::PspEnvironment)), 0);
}

// The ASCIIZ string at `at`, at most 255 characters of it; never past the end of the segment.
text::String AsciizAt(pc::FarPtr at) {
  text::String s;
  for (;;) {
    uint8_t c = pc::PeekByte(at);
    if (c == 0 || s.IsFull()) break;
    s.Append(c);
    if (at.offset == LastOffset) break;
    at.offset++;
  }
  return s;
}

// After the block's closing zero at `closingZero`: the count word, then the path.
text::String ProgramPath(pc::FarPtr closingZero) {
  if (closingZero.offset > LastOffset - 3) return {};
  return AsciizAt(closingZero + 3);
}

bool IsProgramPathName(text::TextView name) {
  return name.length == 2 && name[0] == '=' && name[1] == '=';
}

}  // namespace

uint8_t UpCaseChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - ('a' - 'A'));
  if (c >= FirstHigh && c <= LastHigh) return UpCaseHighTable[c - FirstHigh];
  return c;
}

text::String GetEnvValue(text::TextView name) {
  if (name.IsEmpty()) return {};
  bool wantsPath = IsProgramPathName(name);
  text::String key;
  for (uint8_t i = 0; i < name.length; ++i)
    key.Append(UpCaseChar(name[i]));
  if (key.Back() != '=') key.Append('=');

  text::String entry;
  for (pc::FarPtr at = EnvironmentBlock();; at.offset++) {
    uint8_t c = pc::PeekByte(at);
    if (c != 0) {
      entry.Append(c);  // past 255 characters the rest of the entry is skipped
    } else if (entry.IsEmpty()) {
      return wantsPath ? ProgramPath(at) : text::String{};
    } else if (!wantsPath && entry.StartsWith(key)) {
      return entry.Substring(key.Length());
    } else {
      entry.Clear();
    }
    if (at.offset == LastOffset) return {};
  }
}

}  // namespace launcher
