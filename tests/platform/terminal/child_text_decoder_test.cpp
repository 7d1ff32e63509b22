// A host program's output into code page 866: Cyrillic and box drawing as the window shows them,
// "?" for what the code page lacks or is no UTF-8, controls unchanged, and a character cut
// between reads, wherever the cut falls, the same as whole.
#include "platform/terminal/child_text_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChildTextDecoder, GivesTheCodePagesBytes) {
  struct {
    std::string utf8;
    std::string cp866;
  } const cases[] = {
      {"C:\\Привет.exe\tOk\r\n", "C:\\\x8F\xE0\xA8\xA2\xA5\xE2.exe\tOk\r\n"},
      {"ёЁ─│", "\xF1\xF0\xC4\xB3"},
      {"\x1B[31m\a\x7F", "\x1B[31m\a\x7F"},  // controls are the window's to draw
      {"€ 😀", "? ?"},                        // not in the code page
      {"\xFF\xC0\x80\xD0", "???"},           // no UTF-8; the last byte waits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    terminal::ChildTextDecoder decoder;
    EXPECT_EQ(decoder.Decode(c.utf8), c.cp866);
  }
}

TEST(ChildTextDecoder, ACharacterCutBetweenReadsWaitsForItsRest) {
  const std::string utf8 = "Файл ─ 😀 ok";
  terminal::ChildTextDecoder whole;
  const std::string expected = whole.Decode(utf8);
  for (size_t cut = 0; cut <= utf8.size(); ++cut) {
    for (size_t second = cut; second <= utf8.size(); ++second) {
      terminal::ChildTextDecoder decoder;
      std::string text = decoder.Decode(utf8.substr(0, cut));
      text += decoder.Decode(utf8.substr(cut, second - cut));
      text += decoder.Decode(utf8.substr(second));
      EXPECT_EQ(text + decoder.Finish(), expected) << cut << " " << second;
    }
  }
}

TEST(ChildTextDecoder, WhatIsLeftCutAtTheEndIsOneUnknownCharacter) {
  terminal::ChildTextDecoder decoder;
  EXPECT_EQ(decoder.Decode("ok\xE2\x94"), "ok");
  EXPECT_EQ(decoder.Finish(), "?");
  EXPECT_EQ(decoder.Finish(), "");
  EXPECT_EQ(decoder.Decode("\x80"), "?");  // the cut rest is forgotten: a stray byte now
}

// Glyphs that the code page keeps where the console acts (• ◘ ○ ◙ ♪ at 07h 08h 09h 0Ah 0Dh)
// would ring, back up or break the line of a file name: only the child's own bytes do that.
TEST(ChildTextDecoder, NoGlyphBecomesAControlTheConsoleActsOn) {
  terminal::ChildTextDecoder decoder;
  EXPECT_EQ(decoder.Decode("a•b◘c○d◙e♪f←\a\b\t\n\r"),
            "a\xF9"
            "b?c?d?e\x0E"
            "f\x1B\a\b\t\n\r");
  terminal::TerminalCharset cp1251 = terminal::TerminalCharset::ForCodeset("CP1251");
  terminal::ChildTextDecoder eightBit(&cp1251.Input());
  EXPECT_EQ(eightBit.Decode("\x95x\a"), "\xF9x\a");  // CP1251's bullet
}

// In an 8-bit locale the child writes that charset: KOI8-R's "При" is code page 866's.
TEST(ChildTextDecoder, TakesTheLocalesEightBitCharset) {
  terminal::TerminalCharset koi8 = terminal::TerminalCharset::ForCodeset("KOI8-R");
  terminal::ChildTextDecoder decoder(&koi8.Input());
  EXPECT_EQ(decoder.Decode("\xF0\xD2\xC9.exe\tOk\r\n"), "\x8F\xE0\xA8.exe\tOk\r\n");
  EXPECT_EQ(decoder.Finish(), "");
}

}  // namespace
