// What a letter is and how a character changes case, for hot keys, the "@" positions of a
// picture and the case conversions of the string utilities. The sets hold the Latin letters of
// code page 866 only: Cyrillic letters are neither letters nor convertible here unless other
// conversion functions are installed.
#pragma once

#include <cstdint>

namespace input {

// A set of the 256 character codes: bit n of byte n div 8 for code n.
struct CharSet {
  uint8_t bits[32] = {};

  constexpr bool Contains(uint8_t code) const { return (bits[code >> 3] >> (code & 7)) & 1; }
  constexpr void Add(uint8_t code) { bits[code >> 3] = uint8_t(bits[code >> 3] | 1 << (code & 7)); }
};

using CaseHook = uint8_t (*)(uint8_t character);

class CharClassTable {
 public:
  CharClassTable();

  void SetUpperHook(CaseHook hook) { UpperHook = hook; }
  void SetLowerHook(CaseHook hook) { LowerHook = hook; }

  // Key codes above 255 are never in a set, whatever their low byte.
  bool IsLower(uint16_t code) const { return code <= 0xFF && LowerLetters.Contains(uint8_t(code)); }
  bool IsLetter(uint16_t code) const {
    return code <= 0xFF &&
           (UpperLetters.Contains(uint8_t(code)) || LowerLetters.Contains(uint8_t(code)));
  }
  bool IsSeparator(uint16_t code) const {
    return code <= 0xFF && Separators.Contains(uint8_t(code));
  }
  uint8_t ToUpper(uint8_t character) const { return UpperHook(character); }
  uint8_t ToLower(uint8_t character) const { return LowerHook(character); }

  // The sets and the conversion functions as the constructor filled them in; public like the
  // fields of a settings record.
  CharSet UpperLetters;
  CharSet LowerLetters;
  CharSet Separators;
  CaseHook UpperHook = nullptr;
  CaseHook LowerHook = nullptr;
};

// Allocated on the heap by the keyboard and mouse module's start-up and never released.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern CharClassTable* MainCharClasses;

}  // namespace input
