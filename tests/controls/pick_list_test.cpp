#include "controls/pick_list.h"
#include "controls/toolkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/field_style.h"
#include "controls/text_entry_module.h"
#include "input/input_module.h"
#include "input/key_code.h"
#include "platform/emulated/machine.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/support/test_text.h"
#include "tests/support/user_input.h"

namespace {

using controls::ActionNext;
using controls::ActionNone;
using controls::PickList;
using input::KeyCode;
using test_support::AttrsAt;
using test_support::GlyphsAt;
using test_support::TextAt;

// The shell's drive list: column 35, row 11, 6 wide, 5 high, no title; the entry text in
// columns 35 to 38, a space in 39, the scroll bar in 40.
constexpr uint8_t Left = 35;
constexpr uint8_t Top = 11;
constexpr uint8_t BarColumn = 40;
constexpr int DriveCount = 27;
constexpr uint8_t DriveLength = 4;

// Entry 1 is " *  ", entries 2 to 27 the drives " A: " to " Z: ".
std::string DriveText(int entry) {
  return entry == 1 ? std::string(" *  ") : std::string(" ") + char('A' + entry - 2) + ": ";
}

// The drive array as the shell keeps it: a length byte and four characters per entry.
const std::string DriveEntries = [] {
  std::string bytes;
  for (int entry = 1; entry <= DriveCount; ++entry)
    bytes += char(DriveLength) + DriveText(entry);
  return bytes;
}();

std::string Repeat(const std::string& piece, int times) {
  std::string result;
  for (int i = 0; i < times; ++i)
    result += piece;
  return result;
}

// A key, or with a mouse code a click or a double click on the cell.
struct Event {
  KeyCode key;
  uint8_t column = 0;
  uint8_t row = 0;
};

Event Click(uint8_t column, uint8_t row) {
  return {input::MouseLeft, column, row};
}

Event DoubleClick(uint8_t column, uint8_t row) {
  return {input::MouseLeftDouble, column, row};
}

std::vector<Event> Times(int count, KeyCode key) {
  return std::vector<Event>(size_t(count), Event{key});
}

std::vector<Event> Then(std::vector<Event> first, const std::vector<Event>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

void Queue(test_support::UserInput& user, const std::vector<Event>& events) {
  for (const Event& event : events) {
    if (event.key == input::MouseLeft) {
      user.Click(event.column, event.row);
    } else if (event.key == input::MouseLeftDouble) {
      user.DoubleClick(event.column, event.row);
    } else {
      user.Key(event.key);
    }
  }
}

constexpr uint8_t Background = 0x07;

class PickListTest : public testing::Test {
 protected:
  PickListTest() {
    controls::StartToolkit();
    screen::MainScreen->Clear(Background, '.');
  }

  // The bytes of an entry array placed in the PC's memory, where the list reads them.
  pc::FarPtr Place(const std::string& bytes) {
    void* block = runtime::Allocate(uint16_t(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    return pc::FarAddressOf(block);
  }

  void SetDrives(PickList& list) { list.SetItems(Place(DriveEntries), DriveCount, DriveLength); }

  // RunAlone with the user's events, until it waits for more: the list as the user sees it
  // while it runs.
  void Drive(PickList& list, const std::vector<Event>& events) {
    test_support::UserInput user(pc);
    Queue(user, events);
    bool returned = false;
    emulated::RunResult result = pc.Run([&] {
      list.RunAlone();
      returned = true;
    });
    EXPECT_FALSE(result.ended);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(user.Done());
  }

  // The drive list with entries top .. top + 4 on its rows (blanks past 27), the entry
  // `chosen` highlighted, the scroll bar while the list is active, nothing drawn around it.
  void ExpectDrives(const PickList& list, int top, int chosen, bool active) {
    for (int line = 1; line <= 5; ++line) {
      SCOPED_TRACE("row " + std::to_string(line));
      int entry = top + line - 1;
      uint8_t row = uint8_t(Top + line - 1);
      EXPECT_EQ(TextAt(pc, Left, row, 5), entry <= DriveCount ? DriveText(entry) + " " : "     ");
      std::string colour = entry != chosen ? "30" : active ? "1F" : "3E";
      EXPECT_EQ(AttrsAt(pc, Left, row, 5), Repeat(colour, 5));
      EXPECT_EQ(AttrsAt(pc, BarColumn, row, 1), "4E");
      EXPECT_EQ(TextAt(pc, Left - 1, row, 1) + TextAt(pc, BarColumn + 1, row, 1), "..");
    }
    EXPECT_EQ(TextAt(pc, Left - 1, Top - 1, 8) + TextAt(pc, Left - 1, Top + 5, 8), Repeat(".", 16));
    EXPECT_EQ(list.ChosenIndex(), chosen);
    EXPECT_EQ(pc.cursor().column, Left);
    EXPECT_EQ(pc.cursor().row, Top + chosen - top);
    if (active) {
      EXPECT_EQ(GlyphsAt(pc, BarColumn, Top, 1) + GlyphsAt(pc, BarColumn, Top + 4, 1), "↑↓");
    } else {
      EXPECT_EQ(TextAt(pc, BarColumn, Top, 1) + TextAt(pc, BarColumn, Top + 4, 1), "  ");
    }
  }

  // The bar's track, top to bottom.
  std::string TrackGlyphs() {
    std::string glyphs;
    for (uint8_t row = Top + 1; row < Top + 4; ++row)
      glyphs += GlyphsAt(pc, BarColumn, row, 1);
    return glyphs;
  }

  emulated::Machine pc;
  PickList drives{Left, Top, 6, 5, text::TextView{}};
};

TEST_F(PickListTest, MovementsOfTheShellsDriveList) {
  using namespace input;
  struct Case {
    const char* name;
    std::vector<Event> events;
    int top, chosen;
  } cases[] = {
      {"after Select", {}, 1, 1},
      {"Down to the last row", Times(4, KeyDown), 1, 5},
      {"Down on the last row scrolls", Times(5, KeyDown), 2, 6},
      {"Space as Down", Times(5, KeySpace), 2, 6},
      {"End", {{KeyEnd}}, 23, 27},
      {"Home after End", {{KeyEnd}, {KeyHome}}, 1, 1},
      {"PgDn from the top", {{KeyPgDn}}, 6, 6},
      {"PgDn from 21 to 25 leaves blank rows", Times(5, KeyPgDn), 26, 26},
      {"PgDn on the last page moves the bar", Times(6, KeyPgDn), 26, 27},
      {"Down into a page with blank rows", Then(Times(5, KeyPgDn), {{KeyDown}}), 26, 27},
      {"End on a page with blank rows", Then(Times(5, KeyPgDn), {{KeyEnd}}), 26, 27},
      {"PgUp from 3 keeps the bar's row", Then(Times(6, KeyDown), {{KeyPgUp}}), 1, 5},
      {"PgUp at the top moves the bar to row 1", {{KeyDown}, {KeyDown}, {KeyPgUp}}, 1, 1},
      {"Up on entry 1", {{KeyUp}}, 1, 1},
      {"Up on the first row scrolls", {{KeyPgDn}, {KeyUp}}, 5, 5},
      {"Down on entry 27", {{KeyEnd}, {KeyDown}}, 23, 27},
      {"keys the list does not know", {{KeyLeft}, {KeyTab}, {KeyF10}, {'x'}}, 1, 1},
      {"click on the third row", {Click(37, 13)}, 1, 3},
      {"click left of the list", {Click(34, 13)}, 1, 1},
      {"click below the list", {Click(37, 16)}, 1, 1},
      {"top arrow", {{KeyDown}, {KeyDown}, Click(BarColumn, 11)}, 1, 2},
      {"bottom arrow", {Click(BarColumn, 15)}, 1, 2},
      {"track's first row", {{KeyEnd}, Click(BarColumn, 12)}, 1, 1},
      {"track's last row", {Click(BarColumn, 14)}, 23, 27},
      {"track's middle: 2 * 27 div 3", {Click(BarColumn, 13)}, 18, 18},
      {"track's middle past the last entry", Then(Times(5, KeyPgDn), {Click(BarColumn, 13)}), 26,
       26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickList list{Left, Top, 6, 5, text::TextView{}};
    SetDrives(list);
    Drive(list, c.events);
    ExpectDrives(list, c.top, c.chosen, true);
  }
}

// The highlight never follows the double click: the entry already highlighted is chosen. The
// event queued after the one that ends the run is never read.
TEST_F(PickListTest, RunAloneEndsOnEscEnterOrADoubleClickWithTheHighlightedEntry) {
  using namespace input;
  struct Case {
    const char* name;
    std::vector<Event> events;
    int top, chosen;
  } cases[] = {
      {"Esc", {{KeyPgDn}, {KeyDown}, {KeyEsc}}, 6, 7},
      {"Enter", {{KeyDown}, {KeyEnter}}, 1, 2},
      {"double click on another row", {{KeyDown}, DoubleClick(37, 14)}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickList list{Left, Top, 6, 5, text::TextView{}};
    SetDrives(list);
    test_support::UserInput user(pc);
    Queue(user, Then(c.events, {{KeyDown}}));
    bool returned = false;
    pc.Run([&] {
      list.RunAlone();
      returned = true;
    });
    EXPECT_TRUE(returned);
    EXPECT_FALSE(user.Done());
    ExpectDrives(list, c.top, c.chosen, false);
  }
}

TEST_F(PickListTest, ASecondRunOpensOnTheEntryChosenLast) {
  SetDrives(drives);
  {
    test_support::UserInput user(pc);
    Queue(user, {{input::KeyPgDn}, {input::KeyDown}, {input::KeyEnter}});
    pc.Run([&] { drives.RunAlone(); });
  }
  Drive(drives, {});
  ExpectDrives(drives, 6, 7, true);
}

// A form gives the list the focus with the event that aimed at it.
TEST_F(PickListTest, SelectByAClickHighlightsTheRowUnlessOnTheBar) {
  struct Case {
    Event event;
    int chosen;
  } cases[] = {
      {Click(37, 13), 3},
      {DoubleClick(36, 12), 2},
      {Click(BarColumn, 14), 1},
      {{input::KeyTab, 37, 13}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event.key);
    PickList list{Left, Top, 6, 5, text::TextView{}};
    SetDrives(list);
    EXPECT_EQ(list.Select(c.event.key, c.event.column, c.event.row), ActionNone);
    ExpectDrives(list, 1, c.chosen, true);
  }
}

TEST_F(PickListTest, AFormsEnterAndDoubleClickAnswerNext) {
  SetDrives(drives);
  drives.Select(0, 0, 0);
  EXPECT_EQ(drives.HandleKey(input::KeyDown, 0, 0), ActionNone);
  EXPECT_EQ(drives.HandleKey(input::MouseLeftDouble, 37, 14), ActionNext);
  EXPECT_EQ(drives.HandleKey(input::KeyEnter, 0, 0), ActionNext);
  ExpectDrives(drives, 1, 2, true);
}

TEST_F(PickListTest, FewerEntriesThanRowsShowNoBar) {
  drives.SetItems(Place(DriveEntries), 3, DriveLength);
  // The last inner column is a row like the others without the bar; blank rows take no click,
  // and the movements stop at entry 3.
  Drive(drives,
        {Click(BarColumn, 13), Click(37, 14), {input::KeyDown}, {input::KeyPgDn}, {input::KeyEnd}});
  for (uint8_t row = Top; row < Top + 5; ++row) {
    EXPECT_EQ(TextAt(pc, BarColumn, row, 1), " ");
    EXPECT_EQ(AttrsAt(pc, BarColumn, row, 1), "4E");
  }
  EXPECT_EQ(TextAt(pc, Left, Top + 3, 5) + TextAt(pc, Left, Top + 4, 5), Repeat(" ", 10));
  EXPECT_EQ(AttrsAt(pc, Left, Top + 4, 5), Repeat("30", 5));
  EXPECT_EQ(AttrsAt(pc, Left, Top + 2, 5), Repeat("1F", 5));
  EXPECT_EQ(drives.ChosenIndex(), 3);

  Drive(drives, {{input::KeyPgUp}});
  EXPECT_EQ(drives.ChosenIndex(), 1);
  Drive(drives, {{input::KeyPgDn}});
  EXPECT_EQ(drives.ChosenIndex(), 3);
}

TEST_F(PickListTest, EntriesThatFillTheWindowShowTheBarAndTheTrackMovesTheHighlight) {
  drives.SetItems(Place(DriveEntries), 5, DriveLength);
  Drive(drives, {Click(BarColumn, 13)});  // 2 * 5 div 3
  EXPECT_EQ(GlyphsAt(pc, BarColumn, Top, 1), "↑");
  EXPECT_EQ(drives.ChosenIndex(), 3);
  EXPECT_EQ(AttrsAt(pc, Left, 13, 5), Repeat("1F", 5));
  EXPECT_EQ(TextAt(pc, Left, Top, 5), DriveText(1) + " ");
}

TEST_F(PickListTest, TheThumbFollowsTheHighlight) {
  SetDrives(drives);
  Drive(drives, {});
  EXPECT_EQ(TrackGlyphs(), "◘░░");
  Drive(drives, {{input::KeyEnd}});
  EXPECT_EQ(TrackGlyphs(), "░░◘");
}

// An empty list, before SetItems or after it, keeps its highlight on row 1 whatever the keys.
TEST_F(PickListTest, AnEmptyListDrawsNoRowAboveItself) {
  const std::vector<Event> events = {
      {input::KeyEnd}, {input::KeyDown}, {input::KeyPgDn}, Click(37, 11), {input::KeyUp}};
  Drive(drives, events);
  EXPECT_EQ(TextAt(pc, Left, Top, 5), ".....");
  EXPECT_EQ(AttrsAt(pc, Left, Top, 5), Repeat("07", 5));
  EXPECT_EQ(drives.ChosenIndex(), 1);

  drives.SetItems(Place(DriveEntries), 0, DriveLength);
  Drive(drives, events);
  EXPECT_EQ(TextAt(pc, Left - 1, Top - 1, 8), "........");
  EXPECT_EQ(TextAt(pc, Left, Top, 5), "     ");
  EXPECT_EQ(AttrsAt(pc, Left, Top, 5), Repeat("1F", 5));
  EXPECT_EQ(drives.ChosenIndex(), 1);
}

// Entries of at most 4 characters in a list whose rows have room for 8.
TEST_F(PickListTest, ALengthByteBeyondTheEntryIsCutToIt) {
  PickList wide{Left, Top, 10, 3, text::TextView{}};
  const std::string entries = std::string("\x09") + "ABCD" + "\xC8" + "WXYZ" + "!!!!!!!!";
  wide.SetItems(Place(entries), 2, 4);
  Drive(wide, {});
  EXPECT_EQ(TextAt(pc, Left, Top, 9), "ABCD     ");
  EXPECT_EQ(TextAt(pc, Left, Top + 1, 9), "WXYZ     ");
}

// Far past 64 KB of the array's start, with a track position whose product needs 32 bits.
TEST_F(PickListTest, ALongListScrollsByTheTrack) {
  constexpr int Count = 20000;
  constexpr int Target = 2 * Count / 3;
  constexpr uint32_t Base = 0x50000;  // memory the owner would have from DOS
  const std::string marked =
      "\x04"
      "MARK";
  for (size_t i = 0; i < marked.size(); ++i)
    pc.memory().SetByte(uint32_t(Base + (Target - 1) * (DriveLength + 1) + i), uint8_t(marked[i]));
  drives.SetItems(pc::MakeFar(Base >> 4, 0), Count, DriveLength);
  Drive(drives, {Click(BarColumn, 13)});
  EXPECT_EQ(drives.ChosenIndex(), Target);
  EXPECT_EQ(TextAt(pc, Left, Top, 5), "MARK ");
}

// The entry on the highlight's row, told every time that row is drawn.
class ShownList : public PickList {
 public:
  ShownList() : PickList(Left, Top, 6, 5, text::TextView{}) {}
  void CurrentShown(int16_t entry) override { shown.push_back(entry); }
  std::vector<int> shown;
};

TEST_F(PickListTest, CurrentShownHearsOfTheHighlightedEntry) {
  ShownList list;
  SetDrives(list);
  list.Select(0, 0, 0);
  ASSERT_FALSE(list.shown.empty());
  EXPECT_EQ(list.shown.back(), 1);
  list.shown.clear();
  list.HandleKey(input::KeyDown, 0, 0);
  EXPECT_EQ(list.shown, std::vector<int>({1, 2}));  // the old row undrawn, the new one drawn
  list.shown.clear();
  list.HandleKey(input::KeyPgDn, 0, 0);
  EXPECT_EQ(list.shown, std::vector<int>({6}));
}

}  // namespace
