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

// Whether `entry` starts with the key of `name`: its characters raised, then the "=" that
// makes the key `keyLength` long when the name lacks it.
bool StartsWithKey(text::TextView entry, text::TextView name, uint8_t keyLength) {
  if (entry.length < keyLength) return false;
  for (uint8_t i = 0; i < name.length; ++i) {
    if (entry[i] != UpCaseChar(name[i])) return false;
  }
  return keyLength == name.length || entry[name.length] == '=';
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
  // The key, the name raised with an "=" after it unless it ends in one, is never built: an
  // entry is compared with the name character by character.
  bool addsEquals = name[name.length - 1] != '=' && name.length < text::String::Capacity;
  uint8_t keyLength = uint8_t(name.length + (addsEquals ? 1 : 0));

  text::String entry;
  for (pc::FarPtr at = EnvironmentBlock();; at.offset++) {
    uint8_t c = pc::PeekByte(at);
    if (c != 0) {
      entry.Append(c);  // past 255 characters the rest of the entry is skipped
    } else if (entry.IsEmpty()) {
      return wantsPath ? ProgramPath(at) : text::String{};
    } else if (!wantsPath && StartsWithKey(entry, name, keyLength)) {
      return entry.Substring(keyLength);
    } else {
      entry.Clear();
    }
    if (at.offset == LastOffset) return {};
  }
}

}  // namespace launcher
