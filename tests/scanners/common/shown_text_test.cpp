// Text from outside as the scanners' lines show it (scanners/common): valid UTF-8 that prints
// as it is, every control, DEL, C1 control, line separator and bidirectional control as one "?",
// every byte that is no part of valid UTF-8 as one "?"; a long name cut in its middle.
#include "scanners/common/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scanner::Printable;
using scanner::Shown;

TEST(ShownTextTest, ShowsPrintableUtf8AndNothingElse) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const Case& c : {
           Case{"plain name.exe", "plain name.exe"},
           Case{"\x01\x1B[2J\x1F\x7F", "??[2J??"},
           Case{"\r\n\t", "???"},
           Case{"\x9B"
                "2J",
                "?2J"},                                   // the 8-bit CSI, bare
           Case{"\xC2\x80\xC2\x9B\xC2\x9F", "???"},       // U+0080..U+009F, the C1 controls
           Case{"\xC2\xA0\xC2\xBF", "\xC2\xA0\xC2\xBF"},  // U+00A0, U+00BF: printable
           Case{"\xE2\x80\xA8\xE2\x80\xA9", "??"},        // the line and paragraph separators
           Case{"\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9", "????"},  // bidirectional
           Case{"\xE2\x80\xAF\xE2\x81\xA5", "\xE2\x80\xAF\xE2\x81\xA5"},  // their neighbours print
           Case{"\x80\xBF", "??"},            // continuation bytes without a lead
           Case{"\xC0\x80\xC1\xBF", "????"},  // overlong, and lead bytes no character has
           Case{"\xE0\x80\xAF", "???"},       // overlong in three bytes
           Case{"\xED\xA0\x80", "???"},       // a surrogate
           Case{"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
           Case{"\xF5\xFF", "??"},
           Case{"\xE2\x82"
                "A",
                "??A"},                  // cut short by an ASCII letter
           Case{"\xF0\x9F\x98", "???"},  // cut short by the end
           Case{"\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80", "\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80"},
       }) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Printable(c.text), c.shown);
  }
}

// Up to 240 characters a name is shown whole; a longer one keeps its first 60 and last 177
// characters, never half of one.
TEST(ShownTextTest, CutsALongNameInItsMiddle) {
  const std::string longest = "a/" + std::string(238, 'x');
  EXPECT_EQ(Shown(longest), longest);
  EXPECT_EQ(Shown("./" + longest), longest);
  const std::string head(60, 'h'), tail(177, 't');
  EXPECT_EQ(Shown(head + "middle" + tail), head + "..." + tail);

  // Two-byte characters: counted as characters, cut between them.
  std::string cyrillic;
  for (int i = 0; i < 300; ++i)
    cyrillic += i < 60 ? "\xD0\x96" : i < 123 ? "\xD0\x99" : "\xD0\xAF";
  std::string expected;
  for (int i = 0; i < 60; ++i)
    expected += "\xD0\x96";
  expected += "...";
  for (int i = 0; i < 177; ++i)
    expected += "\xD0\xAF";
  EXPECT_EQ(Shown(cyrillic), expected);

  // What is cut is the shown text: a control is one "?" and counts as one character.
  EXPECT_EQ(Shown(std::string(240, '\x01')), std::string(240, '?'));
}

}  // namespace
