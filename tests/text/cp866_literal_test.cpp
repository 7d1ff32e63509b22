/*
 * Checks that text literals become code page 866 bytes with their length counted in characters,
 * and that the table from bytes to Unicode agrees with the lookup back. The literal tests compare
 * against byte values written out by hand, the table tests go through the byte values by number.
 */
#include "text/cp866_literal.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/code_page_866.h"

namespace {

using text::operator""_cp866;

std::vector<int> Bytes(text::TextView view) {
  return std::vector<int>(view.data, view.data + view.length);
}

TEST(Cp866LiteralTest, BytesOfTheCodePage) {
  const struct {
    const char* what;
    text::String text;
    std::vector<int> bytes;
  } cases[] = {
      {"Russian",
       "Привет, Ёё!"_cp866,
       {0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x2C, 0x20, 0xF0, 0xF1, 0x21}},
      {"alphabet ends", "АЯаяпр"_cp866, {0x80, 0x9F, 0xA0, 0xEF, 0xAF, 0xE0}},
      {"double frame", "╔═╗║╚╝"_cp866, {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC}},
      {"single frame", "┌─┐│└┘"_cp866, {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9}},
      {"glyphs of the control range and more", "☺↑↓▒√"_cp866, {0x01, 0x18, 0x19, 0xB1, 0xFB}},
      {"space", "a b"_cp866, {0x61, 0x20, 0x62}},
      {"empty", ""_cp866, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bytes(c.text), c.bytes) << c.what;
}

TEST(Cp866LiteralTest, LengthCountsCharactersNotUtf8Bytes) {
  // In UTF-8 the four letters take 8 bytes, the space 1 and the frame glyph 3, 12 in all, yet
  // length and capacity are both 6.
  constexpr auto word = "Тест ╬"_cp866;
  static_assert(word.Length() == 6);
  static_assert(decltype(word)::Capacity == 6);
  EXPECT_EQ(""_cp866.Length(), 0);
}

TEST(CodePage866Test, EveryGlyphLeadsBackToItsByte) {
  // 00h shows blank like the space, so the glyph of a space must give back 20h.
  for (int b = 0x01; b <= 0xFF; ++b) {
    // The counter is an int because a uint8_t would wrap from FFh to 0 and the loop would never
    // end.
    EXPECT_EQ(pc::UnicodeToCp866(pc::Cp866ToUnicode[b]), b) << std::hex << b;
  }
  EXPECT_EQ(pc::UnicodeToCp866(pc::Cp866ToUnicode[0x00]), 0x20);
}

TEST(CodePage866Test, GlyphsOutsideTheCodePageHaveNoByte) {
  for (char32_t cp : {char32_t(0x00E9), char32_t(0x20AC), char32_t(0x1F600), char32_t(0x0000)}) {
    EXPECT_EQ(pc::UnicodeToCp866(cp), -1) << std::hex << uint32_t(cp);
  }
}

}  // namespace
