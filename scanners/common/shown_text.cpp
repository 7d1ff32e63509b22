#include "scanners/common/shown_text.h"

#include <cstdint>
#include <utility>

namespace scanner {

namespace {

constexpr char Unshown = '?';

// Ranges of code points that are never shown: the controls, and the characters that move what
// follows them: U+2028 and U+2029 end a line for some readers, the embeddings, overrides and
// isolates reverse the order in which a terminal draws the rest.
constexpr std::pair<char32_t, char32_t> UnshownRanges[] = {
    {0x00, 0x1F}, {0x7F, 0x9F}, {0x2028, 0x2029}, {0x202A, 0x202E}, {0x2066, 0x2069}};

bool IsUnshown(char32_t c) {
  for (auto [first, last] : UnshownRanges)
    if (c >= first && c <= last) return true;
  return false;
}

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `text`, with its code point in `c`; 0
// when there is none: a stray continuation byte, a lead byte that no character has (C0h, C1h,
// F5h..FFh), a sequence cut short, an overlong form, a surrogate or a code point past U+10FFFF.
size_t Decode(std::string_view text, char32_t& c) {
  uint8_t lead = uint8_t(text[0]);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  size_t length = 0;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000, c = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(uint8_t(text[i]))) return 0;
    c = (c << 6) | (uint8_t(text[i]) & 0x3F);
  }
  if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (char byte : utf8)
    count += IsContinuation(uint8_t(byte)) ? 0 : 1;
  return count;
}

// The byte where the character numbered `n` starts, in valid UTF-8.
size_t CharacterStart(std::string_view utf8, size_t n) {
  size_t at = 0;
  for (size_t seen = 0; at < utf8.size(); ++at) {
    if (IsContinuation(uint8_t(utf8[at]))) continue;
    if (seen++ == n) break;
  }
  return at;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    size_t length = Decode(text, c);
    if (length == 0) {
      shown += Unshown;
      text.remove_prefix(1);
      continue;
    }
    if (IsUnshown(c)) {
      shown += Unshown;
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

std::string Shown(const std::filesystem::path& path) {
  std::string shown = Printable(path.lexically_normal().string());
  size_t characters = CharacterCount(shown);
  if (characters <= ShownLongestCharacters) return shown;
  size_t headEnd = CharacterStart(shown, ShownHeadCharacters);
  size_t tailStart = CharacterStart(shown, characters - ShownTailCharacters);
  return shown.substr(0, headEnd) + std::string(ShownGap) + shown.substr(tailStart);
}

}  // namespace scanner
