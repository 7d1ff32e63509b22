// The golden form of screen dumps (tests/support/golden_screen.h), on screens of a few cells.
#include "tests/support/golden_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using test_support::GoldenScreenText;

// Two screens and the closing lines: each screen gives out its letters afresh, and the other
// lines pass as they are.
TEST(GoldenScreen, EachScreenGetsItsLettersInTheOrderOfFirstAppearance) {
  // Each cell's attribute is two hex digits, so a row of the 4x2 screen has eight. Both screens
  // use 1F and 70 but meet them in a different order: 70 is B in the first and C in the second,
  // which a letter table kept between screens would get wrong.
  const std::string dump =
      "--- screen 4x2 cursor 1,1 lines off\n"
      "ab╔═\n"
      "cdef\n"
      "--- attributes\n"
      "1F1F7017\n"
      "17701F1F\n"
      "--- screen 3x2 cursor 2,1 lines 6-7\n"
      "uvw\n"
      "xyz\n"
      "--- attributes\n"
      "070707\n"
      "1F0770\n"
      "--- exec \"C:\\MIRAVELT.EXE\" \" C:\"\n"
      "--- beep 440 100\n"
      "--- exit 0\n";
  EXPECT_EQ(GoldenScreenText(dump),
            "--- screen 4x2 cursor 1,1 lines off\n"
            "ab╔═\n"
            "cdef\n"
            "--- attributes A=1F B=70 C=17\n"
            "AABC\n"
            "CBAA\n"
            "--- screen 3x2 cursor 2,1 lines 6-7\n"
            "uvw\n"
            "xyz\n"
            "--- attributes A=07 B=1F C=70\n"
            "AAA\n"
            "BAC\n"
            "--- exec \"C:\\MIRAVELT.EXE\" \" C:\"\n"
            "--- beep 440 100\n"
            "--- exit 0\n");
}

// Gives cell number a the attribute a, so every cell needs a new letter and letters follow the
// numbers. The count may not pass 256, since a >> 4 has to stay an index into the 16 digits.
std::string OneRowScreen(int attributes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string dump = "--- screen " + std::to_string(attributes) + "x1 cursor 1,1 lines off\n" +
                     std::string(size_t(attributes), ' ') + "\n--- attributes\n";
  // High digit first: 25 is appended as "1" and then "9".
  for (int a = 0; a < attributes; ++a)
    (dump += digits[a >> 4]) += digits[a & 15];
  return dump + "\n";
}

// 26 capitals, 26 small letters and 10 digits name 62 attributes: Z is the 26th, 25 or 19 in hex,
// and 9 the last, 61 or 3D. A 63rd has no name left and throws.
TEST(GoldenScreen, LettersRunOnIntoDigitsAndThenRunOut) {
  std::string golden = GoldenScreenText(OneRowScreen(62));
  EXPECT_THAT(golden, testing::HasSubstr(" Z=19 a=1A "));
  EXPECT_THAT(golden, testing::HasSubstr(" z=33 0=34 "));
  EXPECT_THAT(
      golden,
      testing::EndsWith(" 9=3D\nABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\n"));
  EXPECT_THROW(GoldenScreenText(OneRowScreen(63)), std::invalid_argument);
}

// A dump that is not well formed never becomes a golden: the conversion throws, naming the line.
TEST(GoldenScreen, AMalformedDumpFailsNamingTheLine) {
  const std::string screen = "--- screen 2x2 cursor 1,1 lines off\nab\ncd\n";
  struct Case {
    const char* what;
    std::string dump;
    const char* line;
  } cases[] = {
      {"a short row", screen + "--- attributes\n1F1F\n1F1\n", "line 6:"},
      {"a long row", screen + "--- attributes\n1F1F70\n1F1F\n", "line 5:"},
      {"a lower-case digit", screen + "--- attributes\n1F1F\n1f1F\n", "line 6:"},
      {"not a digit", screen + "--- attributes\n1F1F\n1F1G\n", "line 6:"},
      {"no attributes line", screen + "1F1F\n1F1F\n", "line 4:"},
      {"a character row missing", "--- screen 2x2 cursor 1,1 lines off\nab\n--- attributes\n",
       "line 4:"},
      {"cut short", screen + "--- attributes\n1F1F\n", "line 6:"},
      {"no size", "--- screen cursor 1,1 lines off\n", "line 1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      GoldenScreenText(c.dump);
      ADD_FAILURE() << "no failure";
    } catch (const std::invalid_argument& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.line));
    }
  }
}

}  // namespace
