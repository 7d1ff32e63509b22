#include "controls/string_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/number_format.h"
#include "controls/text_entry_module.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "tests/support/test_text.h"

namespace {

using test_support::AsStd;
using test_support::FromStd;

class StringUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    runtime::Start();
    input::Start();
  }
  emulated::Machine pc;
};

TEST_F(StringUtilsTest, PadRightCutsOrFillsToTheWidth) {
  EXPECT_EQ(AsStd(controls::PadRight(FromStd("abcdef"), 4, '.')), "abcd");
  EXPECT_EQ(AsStd(controls::PadRight(FromStd(""), 5, '.')), ".....");
  EXPECT_EQ(AsStd(controls::PadRight(FromStd("ab"), 4, ' ')), "ab  ");
  EXPECT_EQ(AsStd(controls::PadRight(FromStd("abc"), 0, '.')), "");
  EXPECT_EQ(controls::PadRight(FromStd("x"), 255, '.').Length(), 255);
}

TEST_F(StringUtilsTest, ConvertCaseByMode) {
  // "Привет" in code page 866: Cyrillic letters pass every mode unchanged.
  const std::string cyrillic = "\x8F\xE0\xA8\xA2\xA5\xE2";
  struct Case {
    uint8_t mode;
    std::string text, expected;
  } cases[] = {
      {controls::CaseUpper, "Mixed 1a", "MIXED 1A"},
      {controls::CaseLower, "Mixed 1A", "mixed 1a"},
      {controls::CaseProper, "HELLO wORLD", "Hello World"},
      {controls::CaseProper, "3rd street", "3Rd Street"},
      {controls::CaseProper, "  two  spaces", "  Two  Spaces"},
      {3, "Left As Is", "Left As Is"},
      {200, "Left As Is", "Left As Is"},
      {controls::CaseUpper, cyrillic, cyrillic},
      {controls::CaseLower, cyrillic, cyrillic},
      {controls::CaseProper, cyrillic + " ab", cyrillic + " Ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text::String converted = FromStd(c.text);
    controls::ConvertCase(c.mode, converted);
    EXPECT_EQ(AsStd(converted), c.expected);
  }
}

TEST_F(StringUtilsTest, LengthWithoutLeavesOutEveryMark) {
  struct Case {
    std::string text;
    uint8_t length;
  } cases[] = {{"~~a~b~~", 2}, {"E~x~it", 4}, {"~~~", 0}, {"", 0}, {"plain", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(controls::LengthWithout('~', FromStd(c.text)), c.length);
  }
}

TEST_F(StringUtilsTest, NumberFormatGivesTheDecimalPoint) {
  controls::StartTextEntry();
  EXPECT_EQ(controls::MainNumberFormat->DecimalPoint(), '.');
}

}  // namespace
