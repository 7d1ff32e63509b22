/*
 * Checks a freshly made table three ways: how it classes 16-bit codes, how it converts the case of
 * single bytes, and how a replaced upper-case conversion behaves. Each test makes its own table,
 * so the first two see the default rules.
 */
#include "input/char_class_table.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t CyrillicSmallA = 0xA0;
constexpr uint16_t CyrillicCapitalA = 0x80;

TEST(CharClassTable, ClassifiesLatinLettersAndSeparatorsOnly) {
  input::CharClassTable classes;
  struct Case {
    // Sixteen bits wide, since 256 + 'a' is 353, whose low byte 97 is 'a' itself.
    uint16_t code;
    bool lower, letter, separator;
  } cases[] = {
      {'a', true, true, false},
      {'z', true, true, false},
      {'A', false, true, false},
      {'Z', false, true, false},
      {'_', false, false, false},
      {'#', false, false, false},
      {';', false, false, true},
      {' ', false, false, true},
      {',', false, false, true},
      {'.', false, false, true},
      {':', false, false, true},
      {'-', false, false, false},
      {'!', false, false, false},
      {CyrillicSmallA, false, false, false},
      {CyrillicCapitalA, false, false, false},
      // A key code above 255 is never in a set, whatever its low byte.
      {256 + 'a', false, false, false},
      {256 + ';', false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(classes.IsLower(c.code), c.lower);
    EXPECT_EQ(classes.IsLetter(c.code), c.letter);
    EXPECT_EQ(classes.IsSeparator(c.code), c.separator);
  }
}

TEST(CharClassTable, ConvertsTheCaseOfLatinLettersOnly) {
  input::CharClassTable classes;
  EXPECT_EQ(classes.ToUpper('q'), 'Q');
  EXPECT_EQ(classes.ToLower('Q'), 'q');
  // '@' and '[' sit just outside 'A' to 'Z', and '`' just before 'a', so a range bound off by one
  // fails here.
  for (uint8_t unchanged : {uint8_t('5'), uint8_t('@'), uint8_t('['), uint8_t('`'),
                            uint8_t(CyrillicSmallA), uint8_t(CyrillicCapitalA)}) {
    EXPECT_EQ(classes.ToUpper(unchanged), unchanged);
    EXPECT_EQ(classes.ToLower(unchanged), unchanged);
  }
}

TEST(CharClassTable, ConversionFunctionsCanBeReplaced) {
  input::CharClassTable classes;
  classes.SetUpperHook([](uint8_t c) { return uint8_t(c == 0xA0 ? 0x80 : c); });
  EXPECT_EQ(classes.ToUpper(0xA0), 0x80);
  // The hook replaces the default conversion entirely: it returns 'q' as it came, so no 'Q'
  // results.
  EXPECT_EQ(classes.ToUpper('q'), 'q');
  // Lower-casing keeps its default rule.
  EXPECT_EQ(classes.ToLower('Q'), 'q');
}

}  // namespace
