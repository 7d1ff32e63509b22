/*
 * Runs the string helpers of the controls over tables of input and expected text. Each case is
 * converted to the program's own string type, passed through one helper and converted back for the
 * comparison. The fixture starts the runtime and the input module on an emulated machine before
 * each test; the number format test also starts text entry.
 */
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

constexpr char Fill = char(0xFA);  // the middle dot of code page 866

class StringUtilsTest : public testing::Test {
 protected:
  // The machine is a member, so it exists by the time the modules start on it.
  void SetUp() override {
    runtime::Start();
    input::Start();
  }
  emulated::Machine pc;
};

TEST_F(StringUtilsTest, MergePictureFillsInputPositionsAndKeepsLiterals) {
  // In these pictures #, !, @ and * each take the next character of the text, and other characters
  // are copied. Literals still appear once the text has run out: "12" in "##/##" gives 1, 2, the
  // slash and two fills.
  struct Case {
    std::string text, picture, expected;
  } cases[] = {
      {"12", "#####", std::string("12") + Fill + Fill + Fill},
      {"12", "##/##", std::string("12/") + Fill + Fill},
      {"1234", "##/##", "12/34"},
      {"123456", "!@*#", "1234"},  // text past the last input position is not shown
      {"ab", "", ""},
      {"", "(#)", std::string("(") + Fill + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(AsStd(controls::MergePicture(FromStd(c.text), FromStd(c.picture), 0xFA)), c.expected);
  }
}

TEST_F(StringUtilsTest, PadRightCutsOrFillsToTheWidth) {
  EXPECT_EQ(AsStd(controls::PadRight(FromStd("abcdef"), 4, '.')), "abcd");
  EXPECT_EQ(AsStd(controls::PadRight(FromStd(""), 5, '.')), ".....");
  EXPECT_EQ(AsStd(controls::PadRight(FromStd("ab"), 4, ' ')), "ab  ");
  EXPECT_EQ(AsStd(controls::PadRight(FromStd("abc"), 0, '.')), "");
  // 255 is the largest value a byte holds, the edge at which a byte-sized counter would wrap.
  EXPECT_EQ(controls::PadRight(FromStd("x"), 255, '.').Length(), 255);
}

TEST_F(StringUtilsTest, ConvertCaseByMode) {
  // "Привет" in code page 866: Cyrillic letters pass every mode unchanged.
  const std::string cyrillic = "\x8F\xE0\xA8\xA2\xA5\xE2";
  // Proper case raises a letter that follows a space or a digit, hence "3Rd", and lowers the rest
  // of the word. Modes 3 and 200 stand for no conversion and return the text as it is.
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
    const text::String original = FromStd(c.text);
    EXPECT_EQ(AsStd(controls::ConvertCase(c.mode, original)), c.expected);
    EXPECT_EQ(AsStd(original), c.text);  // the argument stays as it was
    // The in-place form overwrites its argument, so it gets a copy and must agree with the form
    // that returns a new string.
    text::String converted = original;
    controls::ConvertCaseInPlace(c.mode, converted);
    EXPECT_EQ(AsStd(converted), c.expected);
  }
}

TEST_F(StringUtilsTest, StripCharByMode) {
  // L and R remove only the run at their end, B both runs, and A also the marks between letters.
  // For "~~~" the two runs of B are the same characters, and the result is empty.
  struct Case {
    uint8_t mode;
    std::string text, expected;
  } cases[] = {
      {'L', "~~a~b~~", "a~b~~"}, {'R', "~~a~b~~", "~~a~b"}, {'B', "~~a~b~~", "a~b"},
      {'A', "~~a~b~~", "ab"},    {'a', "E~x~it", "Exit"},  // the mode letter may be lower case
      {'b', "~~~", ""},          {'A', "~~~", ""},          {'L', "", ""},
      {'X', "~a~", "~a~"},  // an unknown mode changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, char(c.mode)) + " " + c.text);
    EXPECT_EQ(AsStd(controls::StripChar(c.mode, '~', FromStd(c.text))), c.expected);
  }
}

// What the labels and the buttons take instead of stripping their marks: the stripped length.
TEST_F(StringUtilsTest, LengthWithoutIsTheLengthThatStripCharLeaves) {
  for (const char* text : {"~~a~b~~", "E~x~it", "~~~", "", "plain"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(controls::LengthWithout('~', FromStd(text)),
              controls::StripChar('A', '~', FromStd(text)).Length());
  }
  // The loop only compares two helpers with each other; this fixed count would catch both being
  // wrong in the same way.
  EXPECT_EQ(controls::LengthWithout('~', FromStd("E~x~it")), 4);
}

TEST_F(StringUtilsTest, NumberFormatGivesTheDecimalPoint) {
  // SetUp does not start text entry, so it is started here before the shared number format is
  // read.
  controls::StartTextEntry();
  EXPECT_EQ(controls::MainNumberFormat->DecimalPoint(), '.');
}

}  // namespace
