// The events text of kelvorin-sim and the DOSBox key harness: every kind of event, typed text in
// code page 866, where each event starts, and the messages for bad events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc_facts.h"
#include "tools/script/script.h"

namespace {

using emulated::Keystroke;
using script::Event;
using script::EventKind;
using script::ParseScript;
using script::SourcePosition;

constexpr uint8_t Shift = pc::LeftShiftDown;

// Fields that a kind does not use keep the defaults of Event, so an expected value spells out only
// what the parser has to fill in.
Event At(EventKind kind, uint32_t line, uint32_t column) {
  Event event;
  event.kind = kind;
  event.at = {line, column};
  return event;
}

Event Key(Keystroke key, uint32_t line, uint32_t column) {
  Event event = At(EventKind::Key, line, column);
  event.key = key;
  return event;
}

// Two different columns meet here: `cellColumn` is the screen cell that the script asks for,
// `column` the place of the event in the text, whose line is fixed at 1.
Event Mouse(EventKind kind, uint8_t cellColumn, uint8_t cellRow, uint32_t column) {
  Event event = At(kind, 1, column);
  event.column = cellColumn;
  event.row = cellRow;
  return event;
}

Event Wait(uint32_t ms, uint32_t line, uint32_t column) {
  Event event = At(EventKind::Wait, line, column);
  event.waitMs = ms;
  return event;
}

// A refused text fails the test with the parser's message but does not stop it, so the caller's
// comparison still runs on whatever `value` holds.
std::vector<Event> Parsed(const std::string& text) {
  script::Result<std::vector<Event>> result = ParseScript(text);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.value;
}

TEST(Script, ReadsEveryKindOfEvent) {
  std::string text =
      "A-D C-Break click 3,4 dclick 80,50 rclick 1,1 press 10,2 release "
      "wait 250 dump tap 7,9";
  // An event's position is that of its first word, not of its argument: dclick is expected at
  // column 23 although its cell 80,50 starts at column 30.
  std::vector<Event> expected = {
      Key({0x00, 0x20, pc::AltDown}, 1, 1),
      At(EventKind::CtrlBreak, 1, 5),
      Mouse(EventKind::Click, 3, 4, 13),
      Mouse(EventKind::DoubleClick, 80, 50, 23),
      Mouse(EventKind::RightClick, 1, 1, 36),
      Mouse(EventKind::Press, 10, 2, 47),
      At(EventKind::Release, 1, 58),
      Wait(250, 1, 66),
      At(EventKind::Dump, 1, 75),
      Mouse(EventKind::Tap, 7, 9, 80),
  };
  EXPECT_EQ(Parsed(text), expected);
}

TEST(Script, EventsAreSeparatedBySpacesTabsAndLineEnds) {
  // A tab counts as one column, so Esc after a tab and a space is at column 3, and a carriage
  // return with its line feed ends one line, not two. A wait of 0 is a valid event.
  std::vector<Event> expected = {
      Key({0x0D, 0x1C, 0}, 1, 3),
      Key({0x1B, 0x01, 0}, 2, 3),
      Wait(0, 3, 2),
      At(EventKind::Dump, 3, 10),
  };
  EXPECT_EQ(Parsed("  Enter\r\n\t Esc\n\twait  0 dump\n\n"), expected);
  // Separators alone are an accepted text with no events, not an error.
  EXPECT_TRUE(Parsed(" \n\t\r\n").empty());
}

TEST(Script, TypedTextIsOneKeyPerCharacterInCodePage866) {
  // Cyrillic has no scan code; ASCII has its US key's, with Shift where it needs it.
  std::vector<Event> expected = {
      Key({0x8F, 0, 0}, 1, 2),        // П
      Key({0xE0, 0, 0}, 1, 3),        // р
      Key({0xF0, 0, 0}, 1, 4),        // Ё
      Key({',', 0x33, 0}, 1, 5),      //
      Key({' ', 0x39, 0}, 1, 6),      //
      Key({'C', 0x2E, Shift}, 1, 7),  //
      Key({':', 0x27, Shift}, 1, 8),  //
      Key({'\\', 0x2B, 0}, 1, 9),     // no escapes: a path reads as written
      Key({'d', 0x20, 0}, 1, 10),     //
      Key({0xC9, 0, 0}, 1, 11),       // ╔
      Key({0xFF, 0, 0}, 1, 12),       // no-break space
      Key({0x0D, 0x1C, 0}, 1, 15),    // Enter, its column counted in characters
  };
  // Counted in UTF-8 bytes, Enter would start at column 21: П, р, Ё and the no-break space each
  // take one byte more than a character, and ╔ two more.
  EXPECT_EQ(Parsed("\"ПрЁ, C:\\d╔\u00A0\" Enter"), expected);
  // Empty quotes are well formed and type nothing.
  EXPECT_TRUE(Parsed("\"\"").empty());
}

// A missing argument is reported at the event's word, a bad one at its own start: "click" fails at
// column 1, "click 3" at column 7. The argument has to be on the same line and ends at the first
// space, so "click 3, 4" is refused for "3,". A character that cannot be typed is reported at its
// own column, not at the opening quote.
TEST(Script, BadEventsAreNamedWithWhereTheyStart) {
  struct {
    const char* text;
    const char* error;
  } const cases[] = {
      {"Enter Fo", "line 1, column 7: unknown key \"Fo\""},
      {"Enter\ndump\n  enter", "line 3, column 3: unknown key \"enter\""},
      {"Fo Ba", "line 1, column 1: unknown key \"Fo\""},
      {"A-d",
       "line 1, column 1: unknown key \"A-d\" (letters after A-, C- and S- are upper case: "
       "\"A-D\")"},
      {"C-c",
       "line 1, column 1: unknown key \"C-c\" (letters after A-, C- and S- are upper "
       "case: \"C-C\")"},
      {"click", "line 1, column 1: click needs a cell C,R"},
      {"click\n3,4", "line 1, column 1: click needs a cell C,R"},
      {"Esc press \n", "line 1, column 5: press needs a cell C,R"},
      {"click 3",
       "line 1, column 7: bad cell \"3\" for click: a column 1 to 80, a comma and a row 1 to 50"},
      {"rclick 81,1",
       "line 1, column 8: bad cell \"81,1\" for rclick: a column 1 to 80, a comma "
       "and a row 1 to 50"},
      {"dclick 1,51",
       "line 1, column 8: bad cell \"1,51\" for dclick: a column 1 to 80, a comma "
       "and a row 1 to 50"},
      {"click 0,1",
       "line 1, column 7: bad cell \"0,1\" for click: a column 1 to 80, a comma and a row 1 to 50"},
      {"click 1,0",
       "line 1, column 7: bad cell \"1,0\" for click: a column 1 to 80, a comma and a row 1 to 50"},
      {"click -1,2",
       "line 1, column 7: bad cell \"-1,2\" for click: a column 1 to 80, a comma and a row 1 to "
       "50"},
      {"click 3,4,5",
       "line 1, column 7: bad cell \"3,4,5\" for click: a column 1 to 80, a comma and a row 1 to "
       "50"},
      {"click 3, 4",
       "line 1, column 7: bad cell \"3,\" for click: a column 1 to 80, a comma and a row 1 to 50"},
      {"click x,y",
       "line 1, column 7: bad cell \"x,y\" for click: a column 1 to 80, a comma and a row 1 to 50"},
      {"wait", "line 1, column 1: wait needs a time in milliseconds"},
      {"wait 1.5", "line 1, column 6: bad time \"1.5\" for wait: whole milliseconds up to 3600000"},
      {"wait -3", "line 1, column 6: bad time \"-3\" for wait: whole milliseconds up to 3600000"},
      {"wait 3600001",
       "line 1, column 6: bad time \"3600001\" for wait: whole milliseconds up to 3600000"},
      {"wait 99999999999999999999",
       "line 1, column 6: bad time \"99999999999999999999\" for wait: whole milliseconds up to "
       "3600000"},
      {"Esc \"abc", "line 1, column 5: text without its closing quote on the same line"},
      {"\"abc\ndef\"", "line 1, column 1: text without its closing quote on the same line"},
      {"\"ab\"c", "line 1, column 5: a space or a line end must follow the closing quote"},
      {"\"aé\"", "line 1, column 3: character U+00E9 is not in code page 866"},
      {"\"😀\"", "line 1, column 2: character U+1F600 is not in code page 866"},
      {"\"a\tb\"", "line 1, column 3: character U+0009 cannot be typed"},
      {"\"a\x7F\"", "line 1, column 3: character U+007F cannot be typed"},
      {"\"ab\xFF\"", "line 1, column 4: text that is not valid UTF-8"},
      {"\"\xD0\"", "line 1, column 2: text that is not valid UTF-8"},
      {"\"\xC0\xAF\"", "line 1, column 2: text that is not valid UTF-8"},  // overlong "/"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    script::Result<std::vector<Event>> result = ParseScript(c.text);
    EXPECT_FALSE(result.ok());
    // The whole message is compared, so a change of its wording or of a limit in it has to be made
    // here too. Only the first bad event is named: "Fo Ba" reports Fo alone.
    EXPECT_EQ(result.error, c.error);
    // Events read before the bad one are dropped: "Enter Fo" gives no Enter.
    EXPECT_TRUE(result.value.empty());
  }
}

// A word of the script reaches the terminal in a message: what the terminal would act on (an
// escape sequence, a bell, a reordering of the line) comes as its bytes, and only that.
TEST(Script, AQuotedWordShowsWhatATerminalWouldActOnByItsBytes) {
  // The limit counts characters of the word, not of what is shown: each escape byte prints as four
  // characters but uses up one. The 100 bytes of the last case have to stay above QuotedLimit for
  // the dots to appear.
  std::string eightyEscapes;
  for (size_t i = 0; i < script::QuotedLimit; ++i)
    eightyEscapes += "\\x1b";
  // In a raw literal \x1b is four characters, while in `word` it is a single byte. The literal
  // with 9B is split because a hex escape takes in every hex digit after it, and the 2 would join
  // it.
  struct {
    std::string word;
    std::string quoted;
  } const cases[] = {
      {"\x1b]0;PWNED\x07", R"("\x1b]0;PWNED\x07")"},
      {"a\x7F\x01", R"("a\x7f\x01")"},
      {"Fo\xC2\x85o", R"("Fo\xc2\x85o")"},  // C1 NEL
      {"\x9B"
       "2J",
       R"("\x9b2J")"},                                        // a bare 8-bit CSI, no UTF-8
      {"a\u202Eb\u2028", R"("a\xe2\x80\xaeb\xe2\x80\xa8")"},  // RLO, the line separator
      {R"(C:\x1b "a")", R"("C:\\x1b \"a\"")"},  // a backslash or quote of the text itself
      {"Ключ╔\u00A0", "\"Ключ╔\u00A0\""},       // what prints stays as it is
      {std::string(100, '\x1b'), "\"" + eightyEscapes + "...\""},  // an escape is one character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(script::Quoted(c.word), c.quoted);
  }
  // In the parser's message too, only the escape byte is spelled out; [2J prints and stays.
  EXPECT_EQ(ParseScript("Esc \x1b[2J").error, R"(line 1, column 5: unknown key "\x1b[2J")");
}

}  // namespace
