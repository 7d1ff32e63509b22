/*
 * Fills a table's letter and separator sets from constants built at compile time and installs the
 * Latin conversion functions. Sets and functions are independent: replacing a hook leaves the sets
 * as they were.
 */
#include "input/char_class_table.h"

#include <initializer_list>

namespace input {

CharClassTable* MainCharClasses = nullptr;

namespace {

constexpr CharSet RangeSet(uint8_t first, uint8_t last) {
  CharSet set;
  // The counter is wider than a byte so that last = 255 still ends the loop; a uint8_t would wrap
  // to 0.
  for (unsigned code = first; code <= last; ++code)
    set.Add(uint8_t(code));
  return set;
}

constexpr CharSet ListSet(std::initializer_list<uint8_t> codes) {
  CharSet set;
  for (uint8_t code : codes)
    set.Add(code);
  return set;
}

constexpr CharSet DefaultUpperLetters = RangeSet('A', 'Z');
constexpr CharSet DefaultLowerLetters = RangeSet('a', 'z');
constexpr CharSet DefaultSeparators = ListSet({' ', ',', '.', ':', ';'});

// 97 - 65 = 32, so 'q' (113) becomes 'Q' (81).
constexpr uint8_t CaseDistance = 'a' - 'A';

uint8_t LatinToUpper(uint8_t character) {
  return character >= 'a' && character <= 'z' ? uint8_t(character - CaseDistance) : character;
}

uint8_t LatinToLower(uint8_t character) {
  return character >= 'A' && character <= 'Z' ? uint8_t(character + CaseDistance) : character;
}

}  // namespace

CharClassTable::CharClassTable()
    : UpperLetters(DefaultUpperLetters),
      LowerLetters(DefaultLowerLetters),
      Separators(DefaultSeparators) {
  SetUpperHook(&LatinToUpper);
  SetLowerHook(&LatinToLower);
}

}  // namespace input
