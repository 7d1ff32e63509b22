// UTF-8 taken apart: whole characters of every length, sequences not ended yet, and what is
// malformed, with how many bytes it drops.
#include "platform/emulated/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = emulated::Utf8Character::Kind;

TEST(DecodeUtf8, TakesTheCharacterAtTheFront) {
  struct {
    std::string bytes;
    Kind kind;
    size_t length;
    char32_t codePoint;
  } const cases[] = {
      {"A", Kind::Whole, 1, U'A'},
      {"\x01rest", Kind::Whole, 1, 0x01},
      {"\xD0\x9F", Kind::Whole, 2, U'П'},
      {"\xE2\x94\x80x", Kind::Whole, 3, U'─'},
      {"\xF0\x9F\x98\x80", Kind::Whole, 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", Kind::Whole, 4, 0x10FFFF},
      // Not ended yet: the bytes so far, to wait with.
      {"\xD0", Kind::Partial, 1, 0},
      {"\xE2\x94", Kind::Partial, 2, 0},
      {"\xF0\x9F\x98", Kind::Partial, 3, 0},
      // Malformed: a byte that starts nothing, or the bytes before one that cannot continue.
      {"\x80", Kind::Malformed, 1, 0},
      {"\xC0\x80", Kind::Malformed, 1, 0},          // overlong, by its lead
      {"\xE0\x80\x80", Kind::Malformed, 1, 0},      // overlong, by its second byte
      {"\xED\xA0\x80", Kind::Malformed, 1, 0},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::Malformed, 1, 0},  // past U+10FFFF
      {"\xF5\x80", Kind::Malformed, 1, 0},
      {"\xE2\x94"
       "A",
       Kind::Malformed, 2, 0},  // "A" is decoded anew
      {"\xFF", Kind::Malformed, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    emulated::Utf8Character decoded = emulated::DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.kind, c.kind);
    EXPECT_EQ(decoded.length, c.length);
    EXPECT_EQ(decoded.codePoint, c.codePoint);
  }
}

}  // namespace
