// The terminal's charset: code page 866 glyphs as the bytes of UTF-8, of KOI8-R, ISO-8859-5,
// CP866 itself and ASCII through iconv, the nearest ASCII where a charset lacks a glyph, and the
// way back from the terminal's bytes, through the input decoder too.
#include "platform/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal_input.h"
#include "tests/platform/terminal/terminal_events.h"

namespace {

using terminal::AsciiFallback;
using terminal::TerminalCharset;

TEST(TerminalCharset, AsciiFallbacksByShape) {
  struct Fallback {
    uint8_t character;
    char ascii;
  };
  for (const Fallback& c : std::vector<Fallback>{
           {0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'}, {0xBA, '|'}, {0xC9, '+'}, {0xDA, '+'},
           {0xC5, '+'}, {0xCE, '+'}, {0xB5, '+'}, {0xD8, '+'}, {0xB0, '#'}, {0xB1, '#'},
           {0xB2, '#'}, {0xDB, '#'}, {0xDC, '#'}, {0xDF, '#'}, {0xFE, '#'}, {0x18, '^'},
           {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'}, {0x1E, '^'}, {0x1F, 'v'}, {0x10, '>'},
           {0x11, '<'}, {0x80, '?'}, {0xEF, '?'}, {0xF0, '?'}, {0x01, '?'}, {0x7F, '?'},
           {0xFA, '.'}, {0xF9, '.'}, {0x07, '*'}, {0xFF, ' '}, {0x00, ' '}, {'A', 'A'},
           {'~', '~'},  {' ', ' '},
       }) {
    EXPECT_EQ(AsciiFallback(c.character), c.ascii) << std::hex << int(c.character);
  }
}

TEST(TerminalCharset, Utf8IsTheGlyphsOwnEncoding) {
  TerminalCharset charset = TerminalCharset::ForCodeset("UTF-8");
  EXPECT_TRUE(charset.IsUtf8());
  EXPECT_TRUE(TerminalCharset::ForCodeset("utf8").IsUtf8());
  EXPECT_EQ(charset.Glyph(0x80), "А");
  EXPECT_EQ(charset.Glyph(0xC9), "╔");
  EXPECT_EQ(charset.Glyph(0x01), "☺");
  EXPECT_EQ(charset.Glyph(0x00), " ");
  EXPECT_EQ(charset.Glyph('a'), "a");
}

// Each charset's bytes for a few glyphs, as its own table has them.
TEST(TerminalCharset, GlyphsThroughIconvOrTheirFallback) {
  struct GlyphCase {
    std::string codeset;
    uint8_t character;
    std::string bytes;
  };
  for (const GlyphCase& c : std::vector<GlyphCase>{
           {"KOI8-R", 0x80, "\xe1"},                                      // А
           {"KOI8-R", 0xEF, "\xd1"},                                      // я
           {"KOI8-R", 0xF1, "\xa3"},                                      // ё
           {"KOI8-R", 0xCD, "\xa0"},                                      // ═
           {"KOI8-R", 0xC9, "\xa5"},                                      // ╔
           {"KOI8-R", 0xB3, "\x81"},                                      // │
           {"KOI8-R", 0xB0, "\x90"},                                      // ░
           {"KOI8-R", 0xDC, "\x8c"},                                      // ▄
           {"KOI8-R", 0xFA, "\x9e"},                                      // ·
           {"KOI8-R", 0x07, "*"},                                         // • is not in KOI8-R
           {"KOI8-R", 0x18, "^"},                                         // nor ↑
           {"KOI8-R", 0xF2, "?"},                                         // nor Є
           {"ISO-8859-5", 0x80, "\xb0"},   {"ISO-8859-5", 0xF2, "\xa4"},  // Є
           {"ISO-8859-5", 0xC9, "+"},      {"ISO-8859-5", 0xFF, "\xa0"},  // no-break space
           {"IBM866", 0x80, "\x80"},       {"IBM866", 0xC9, "\xc9"},
           {"IBM866", 0x01, "?"},  // 01h is a control byte there, not ☺
           {"ANSI_X3.4-1968", 0x80, "?"},  {"ANSI_X3.4-1968", 0xC4, "-"},
           {"ANSI_X3.4-1968", 'K', "K"},   {"no-such-charset", 0x80, "?"},
           {"no-such-charset", 0xCD, "-"},
       }) {
    TerminalCharset charset = TerminalCharset::ForCodeset(c.codeset);
    EXPECT_FALSE(charset.IsUtf8());
    EXPECT_EQ(charset.Glyph(c.character), c.bytes)
        << c.codeset << " " << std::hex << int(c.character);
  }
}

// No glyph of any charset is a control byte, and each is one byte.
TEST(TerminalCharset, EveryGlyphIsOnePrintableByte) {
  for (const char* codeset : {"KOI8-R", "ISO-8859-5", "IBM866", "ANSI_X3.4-1968", "CP1251"}) {
    TerminalCharset charset = TerminalCharset::ForCodeset(codeset);
    for (int character = 0; character < 256; ++character) {
      const std::string& glyph = charset.Glyph(uint8_t(character));
      ASSERT_EQ(glyph.size(), 1u) << codeset << " " << character;
      uint8_t byte = uint8_t(glyph[0]);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << codeset << " " << character;
    }
  }
}

// What the terminal sends from 80h up comes back as the code page 866 character drawn with
// that byte; a byte that draws no glyph gives none.
TEST(TerminalCharset, InputIsTheWayBack) {
  for (const char* codeset : {"KOI8-R", "ISO-8859-5", "IBM866", "CP1251"}) {
    TerminalCharset charset = TerminalCharset::ForCodeset(codeset);
    int mapped = 0;
    for (int character = 0; character < 256; ++character) {
      uint8_t byte = uint8_t(charset.Glyph(uint8_t(character))[0]);
      if (byte < 0x80) continue;
      EXPECT_EQ(charset.Input()[byte - 0x80], character) << codeset << " " << character;
      ++mapped;
    }
    // Both cases of the Cyrillic alphabet at least.
    EXPECT_GE(mapped, 64) << codeset;
  }
  TerminalCharset koi8r = TerminalCharset::ForCodeset("KOI8-R");
  EXPECT_EQ(koi8r.Input()[0xE1 - 0x80], 0x80);  // А
  EXPECT_EQ(koi8r.Input()[0xBF - 0x80], -1);    // ©: no glyph of code page 866
  TerminalCharset ascii = TerminalCharset::ForCodeset("ANSI_X3.4-1968");
  for (int16_t character : ascii.Input())
    EXPECT_EQ(character, -1);
}

// Random KOI8-R text among keys and sequences, fed whole and a byte at a time: the same events,
// and each character typed the one that KOI8-R draws with a byte of the stream.
TEST(TerminalCharset, KeysTypedInTheCharsetHoweverCut) {
  TerminalCharset koi8r = TerminalCharset::ForCodeset("KOI8-R");
  std::mt19937 random(1251);
  static const std::string Pieces[] = {"\x1b", "\x1b[", "A", "1;5", "~", "\r", "x", "\x1b[<0;3;4M"};
  int characters = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string stream;
    for (int n = int(random() % 20); n > 0; --n) {
      if (random() % 2) {
        stream += Pieces[random() % std::size(Pieces)];
      } else {
        stream += char(0x80 + random() % 128);
      }
    }
    terminal::TerminalInputDecoder whole;
    whole.SetEightBitCharacters(koi8r.Input());
    whole.Feed(terminal::BytesOf(stream));
    whole.TimedOut();
    std::vector<terminal::TerminalEvent> events = whole.Take();
    terminal::TerminalInputDecoder bytewise;
    bytewise.SetEightBitCharacters(koi8r.Input());
    for (char byte : stream)
      bytewise.Feed(terminal::BytesOf(std::string_view(&byte, 1)));
    bytewise.TimedOut();
    ASSERT_EQ(bytewise.Take(), events) << testing::PrintToString(stream);
    for (const terminal::TerminalEvent& event : events) {
      if (event.kind != terminal::TerminalEventKind::Key || event.key.scanCode != 0) continue;
      ASSERT_GE(event.key.character, 0x80) << testing::PrintToString(stream);
      char byte = koi8r.Glyph(event.key.character)[0];
      ASSERT_NE(stream.find(byte), std::string::npos) << testing::PrintToString(stream);
      ++characters;
    }
  }
  EXPECT_GT(characters, 1000);
}

}  // namespace
