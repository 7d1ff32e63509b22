#include "controls/check_list.h"
#include "controls/toolkit.h"

#include <gtest/gtest.h>

#include <string>

#include "controls/field_style.h"
#include "controls/form_manager.h"
#include "controls/navigation_keys.h"
#include "controls/push_button.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/support/test_text.h"
#include "tests/support/user_input.h"

namespace {

using controls::CheckList;
using controls::FormAction;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::TextAt;

constexpr uint8_t Background = 0x07;

// The shell's list of scanner switches: columns 8 to 72, rows 9 to 18, no title.
constexpr uint8_t ListColumn = 8;
constexpr uint8_t ListRow = 9;
constexpr uint8_t ListWidth = 65;
constexpr uint8_t ListHeight = 10;

// 63 characters, the last six a switch between two toggles, as the shell's texts are.
std::string SwitchText(int n) {
  std::string body = "Option " + std::to_string(n) + " ";
  body.resize(57, '.');
  return body + "~(/" + char('A' + n) + ")~";
}

// What row n shows: the mark, a space and the text without its toggles, 65 columns.
std::string ShownLine(int n, bool on) {
  std::string text = SwitchText(n);
  return std::string(on ? "[X] " : "[ ] ") + text.substr(0, 57) + text.substr(58, 4);
}

std::string Repeat(const std::string& s, int count) {
  std::string result;
  for (int i = 0; i < count; ++i)
    result += s;
  return result;
}

// The modules in the program's order, up to the controls; a member, so that they are started
// before the fixture's list is made.
struct ControlsStarted {
  ControlsStarted() {
    controls::StartToolkit();
    screen::MainScreen->Clear(Background, '.');
  }
};

class CheckListTest : public testing::Test {
 protected:
  void AddSwitches(CheckList& list, int count) {
    for (int n = 0; n < count; ++n)
      list.AddItem(FromStd(SwitchText(n)), 0, false);
  }

  emulated::Machine pc;
  ControlsStarted started;
  CheckList shell{ListColumn, ListRow, ListWidth, ListHeight, {}};
};

TEST_F(CheckListTest, ShellListFillsItsRowsExactlyWithTheSwitchInTheHotColour) {
  AddSwitches(shell, 10);
  shell.Draw(controls::Focused);
  for (int n = 0; n < 10; ++n) {
    uint8_t row = uint8_t(ListRow + n);
    SCOPED_TRACE(row);
    EXPECT_EQ(TextAt(pc, ListColumn, row, ListWidth), ShownLine(n, false));
    // The bar on the first entry: white on cyan; the others black on cyan; the switch yellow.
    EXPECT_EQ(AttrsAt(pc, ListColumn, row, ListWidth),
              Repeat(n == 0 ? "3F" : "30", 61) + Repeat("3E", 4));
    EXPECT_EQ(TextAt(pc, ListColumn - 1, row, 1), ".");
    EXPECT_EQ(TextAt(pc, ListColumn + ListWidth, row, 1), ".");
    EXPECT_EQ(AttrsAt(pc, ListColumn + ListWidth, row, 1), "07");
  }
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 10, ListWidth), std::string(ListWidth, '.'));
  // The cursor stands on the middle character of the bar's mark.
  EXPECT_EQ(pc.cursor().column, ListColumn + 1);
  EXPECT_EQ(pc.cursor().row, ListRow);
}

TEST_F(CheckListTest, NormalStateDrawsNoBarAndShortLinesArePaddedToTheInnerWidth) {
  shell.AddItem(FromStd("~A~bc"), 0, true);
  shell.Draw(controls::Normal);
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow, ListWidth),
            "[X] Abc" + std::string(ListWidth - 7, ' '));
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow, 6), "303030303E30");
  EXPECT_EQ(TextAt(pc, ListColumn + ListWidth, ListRow, 1), ".");
}

TEST_F(CheckListTest, EachListDrawsWithItsOwnMarks) {
  CheckList other{ListColumn, ListRow + 2, ListWidth, 2, {}};
  for (CheckList* list : {&shell, &other}) {
    list->AddItem(FromStd("On"), 0, true);
    list->AddItem(FromStd("Off"), 0, false);
  }
  shell.OnMark = FromStd("(*)").View();
  shell.OffMark = FromStd("( )").View();
  shell.Draw(controls::Normal);
  other.Draw(controls::Normal);
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow, 8), "(*) On  ");
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 1, 8), "( ) Off ");
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 2, 8), "[X] On  ");
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 3, 8), "[ ] Off ");
}

TEST_F(CheckListTest, DownAndUpWrapAroundTheEntries) {
  AddSwitches(shell, 10);
  shell.Draw(controls::Focused);
  shell.HandleKey(input::KeyUp, 0, 0);
  EXPECT_EQ(shell.Cursor(), 10);
  EXPECT_EQ(pc.cursor().row, ListRow + 9);
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow, 1), "30");  // the old bar drawn plain
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow + 9, 1), "3F");
  shell.HandleKey(input::KeyDown, 0, 0);
  EXPECT_EQ(shell.Cursor(), 1);
  shell.HandleKey(input::KeyDown, 0, 0);
  EXPECT_EQ(shell.Cursor(), 2);
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow, 1), "30");
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow + 1, 1), "3F");
  EXPECT_EQ(pc.cursor().row, ListRow + 1);
}

TEST_F(CheckListTest, SpaceTogglesTheCursorEntryAndEnterMovesOn) {
  AddSwitches(shell, 3);
  shell.Draw(controls::Focused);
  shell.HandleKey(input::KeyDown, 0, 0);
  EXPECT_EQ(shell.HandleKey(input::KeySpace, 0, 0), controls::ActionNone);
  EXPECT_FALSE(shell.IsOn(1));
  EXPECT_TRUE(shell.IsOn(2));
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 1, 3), "[X]");
  shell.HandleKey(input::KeySpace, 0, 0);
  EXPECT_FALSE(shell.IsOn(2));
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 1, 3), "[ ]");
  EXPECT_EQ(shell.HandleKey(input::KeyEnter, 0, 0), controls::ActionNext);
  // Without entry hot keys, letters, Home and Tab do nothing.
  for (input::KeyCode key :
       {input::KeyCode('a'), input::KeyCode('A'), input::KeyHome, input::KeyTab, input::KeyPgDn}) {
    EXPECT_EQ(shell.HandleKey(key, 0, 0), controls::ActionNone);
  }
  EXPECT_EQ(shell.Cursor(), 2);
  EXPECT_FALSE(shell.IsOn(1) || shell.IsOn(2) || shell.IsOn(3));
}

TEST_F(CheckListTest, IsOnCountsFromOneWithZeroTheFirstAndFalseBeyondTheLast) {
  shell.AddItem(FromStd("first"), 0, true);
  shell.AddItem(FromStd("second"), 0, false);
  EXPECT_TRUE(shell.IsOn(0));
  EXPECT_TRUE(shell.IsOn(1));
  EXPECT_FALSE(shell.IsOn(2));
  EXPECT_FALSE(shell.IsOn(3));
  EXPECT_FALSE(shell.IsOn(255));
}

TEST_F(CheckListTest, AClickOnAnEntryOfTheFocusedListTogglesItAndWaits175Ms) {
  AddSwitches(shell, 3);
  shell.Draw(controls::Focused);
  uint64_t before = pc.clock().NowMs();
  shell.HandleKey(input::MouseLeft, 30, ListRow + 2);
  EXPECT_TRUE(shell.IsOn(3));
  EXPECT_EQ(shell.Cursor(), 3);
  EXPECT_EQ(pc.clock().NowMs() - before, 175u);
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow, 1), "30");
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow + 2, 1), "3F");
}

TEST_F(CheckListTest, AClickThatGivesTheFocusTogglesAndWaitsAsOnTheFocusedList) {
  AddSwitches(shell, 3);
  uint64_t before = pc.clock().NowMs();
  EXPECT_EQ(shell.Select(input::MouseLeft, ListColumn, ListRow + 1), controls::ActionNone);
  EXPECT_TRUE(shell.IsOn(2));
  EXPECT_EQ(shell.Cursor(), 2);
  EXPECT_EQ(pc.clock().NowMs() - before, 175u);
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 1, 3), "[X]");
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow, 1), "30");
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow + 1, 1), "3F");
  // A Select by key alone only draws the list focused.
  before = pc.clock().NowMs();
  shell.Select(input::KeyTab, 0, 0);
  EXPECT_FALSE(shell.IsOn(1) || shell.IsOn(3));
  EXPECT_EQ(pc.clock().NowMs(), before);
}

TEST_F(CheckListTest, AClickOutsideTheEntriesTogglesNothing) {
  AddSwitches(shell, 3);
  struct Case {
    uint8_t column, row;
  } cases[] = {
      {ListColumn, ListRow + 3},                    // the list's own row past the last entry
      {ListColumn + 10, ListRow + ListHeight - 1},  // its last row
      {ListColumn - 1, ListRow},                    // left of the inner area
      {ListColumn + ListWidth, ListRow + 1},        // right of it
      {ListColumn, ListRow - 1},                    // above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.column) << "," << int(c.row));
    uint64_t before = pc.clock().NowMs();
    shell.Select(input::MouseLeft, c.column, c.row);
    shell.HandleKey(input::MouseLeft, c.column, c.row);
    EXPECT_EQ(pc.clock().NowMs(), before);
    EXPECT_EQ(shell.Cursor(), 1);
    EXPECT_FALSE(shell.IsOn(1) || shell.IsOn(2) || shell.IsOn(3));
  }
}

TEST_F(CheckListTest, EntryHotKeysToggleTheirEntryInAnyCase) {
  CheckList list{10, 3, 20, 4, {}};
  list.AddItem(FromStd("~S~can"), 'S', false);
  list.AddItem(FromStd("plain"), 0, false);
  list.AddItem(FromStd("~Q~uick"), 'q', false);  // kept as upper case
  EXPECT_TRUE(list.IsHotKey('s'));
  EXPECT_TRUE(list.IsHotKey('Q'));
  EXPECT_FALSE(list.IsHotKey('p'));
  EXPECT_EQ(list.ItemByHotKey('q'), 3);
  // A Select without a key, as every run starts with, toggles no entry, not even one that has no
  // hot key of its own.
  list.Select(0, 0, 0);
  EXPECT_FALSE(list.IsOn(1) || list.IsOn(2) || list.IsOn(3));
  list.Select('q', 0, 0);
  EXPECT_TRUE(list.IsOn(3));
  EXPECT_EQ(list.Cursor(), 3);
  EXPECT_EQ(pc.cursor().row, 5);
  list.HandleKey('s', 0, 0);
  EXPECT_TRUE(list.IsOn(1));
  EXPECT_EQ(list.Cursor(), 1);
  EXPECT_EQ(AttrsAt(pc, 10, 5, 1), "30");
  EXPECT_EQ(AttrsAt(pc, 10, 3, 1), "3F");
  list.HandleKey('S', 0, 0);  // on the cursor entry: toggled off again
  EXPECT_FALSE(list.IsOn(1));
}

TEST_F(CheckListTest, AnEmptyListChangesNothingAndDrawsNoEntry) {
  EXPECT_EQ(shell.Cursor(), 0);
  shell.Draw(controls::Focused);
  for (input::KeyCode key : {input::KeySpace, input::KeyDown, input::KeyUp}) {
    shell.HandleKey(key, 0, 0);
    EXPECT_EQ(shell.Cursor(), 0);
  }
  shell.HandleKey(input::MouseLeft, ListColumn, ListRow);
  shell.Select(input::MouseLeft, ListColumn, ListRow);
  EXPECT_FALSE(shell.IsOn(0));
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow, ListWidth), std::string(ListWidth, '.'));
}

TEST_F(CheckListTest, AddItemWithTooLittleHeapAddsNothing) {
  // The entry needs its text with the length byte and its record; 63 + 1 + the record keeps
  // the need a whole number of heap granules, so the heap can be left with exactly that much.
  const text::String text = FromStd(SwitchText(0));
  const uint32_t need = text.Length() + 1 + sizeof(controls::CheckItem);
  ASSERT_EQ(need % runtime::HeapGranularity, 0u);
  ASSERT_GT(runtime::LargestFreeBlock(), need);
  runtime::Allocate(uint16_t(runtime::LargestFreeBlock() - need + 1));
  ASSERT_LT(runtime::LargestFreeBlock(), need);
  shell.AddItem(text, 0, true);
  EXPECT_EQ(shell.EntryCount(), 0);
  EXPECT_EQ(shell.Cursor(), 0);
  EXPECT_FALSE(shell.IsOn(1));
}

TEST_F(CheckListTest, AddItemWithJustEnoughHeapAddsTheEntry) {
  const text::String text = FromStd(SwitchText(0));
  const uint32_t need = text.Length() + 1 + sizeof(controls::CheckItem);
  runtime::Allocate(uint16_t(runtime::LargestFreeBlock() - need));
  ASSERT_EQ(runtime::LargestFreeBlock(), need);
  shell.AddItem(text, 0, true);
  EXPECT_EQ(shell.EntryCount(), 1);
  EXPECT_TRUE(shell.IsOn(1));
}

TEST_F(CheckListTest, DoneGivesBackEveryEntryAndTheLabel) {
  const uint32_t before = runtime::FreeBytes();
  auto* list =
      runtime::New<CheckList>(uint8_t(8), uint8_t(9), uint8_t(65), uint8_t(10), text::TextView{});
  list->SetLabel(FromStd("Switches"));
  AddSwitches(*list, 10);
  list->AddItem({}, 0, false);  // an empty text has its length byte too
  EXPECT_EQ(list->EntryCount(), 11);
  EXPECT_LT(runtime::FreeBytes(), before);
  runtime::Delete(list);
  EXPECT_EQ(runtime::FreeBytes(), before);
  EXPECT_EQ(runtime::LargestFreeBlock(), before);
}

// The list with three switches in a form before a button, as the user works it.
class CheckListForm : public CheckListTest {
 protected:
  CheckListForm() {
    AddSwitches(shell, 3);
    form.Add(shell);
    form.Add(ok);
    form.Add(keys);
  }

  // The form's result, and how long the run took on the clock.
  FormAction Run(uint64_t& elapsedMs) {
    FormAction action = controls::ActionNone;
    uint64_t startMs = pc.clock().NowMs();
    emulated::RunResult result = pc.Run([&] { action = form.Run(); });
    EXPECT_FALSE(result.ended);
    elapsedMs = pc.clock().NowMs() - startMs;
    return action;
  }
  FormAction Run() {
    uint64_t elapsedMs = 0;
    return Run(elapsedMs);
  }

  test_support::UserInput user{pc};
  controls::PushButton ok{30, 21, FromStd(" OK "), 9};
  controls::NavigationKeys keys;
  controls::FormManager form;
};

// An ordinary click toggles once whether it brings the focus or the list has it, however long it
// is held up to the end of the pause after the toggle: the reader's wait (100 ms) and the pause
// (175 ms) cover the button's repeat.
TEST_F(CheckListForm, AClickTogglesOnceHoweverLongAnOrdinaryClickIsHeld) {
  for (uint64_t heldMs : {10, 110, 150, 270}) {
    SCOPED_TRACE(heldMs);
    bool focusedBefore = heldMs != 10;  // the first click brings the focus, the rest find it
    if (!focusedBefore) user.Key(input::KeyTab);
    bool wasOn = shell.IsOn(2);
    user.Hold(20, ListRow + 1, heldMs).Key(input::KeyF10);
    EXPECT_EQ(Run(), controls::ActionFinish);
    EXPECT_TRUE(user.Done());
    EXPECT_NE(shell.IsOn(2), wasOn);
  }
  // And from another item, held as long: Tab takes the focus to the button first.
  bool wasOn = shell.IsOn(3);
  user.Key(input::KeyTab).Hold(20, ListRow + 2, 270).Key(input::KeyF10);
  EXPECT_EQ(Run(), controls::ActionFinish);
  EXPECT_NE(shell.IsOn(3), wasOn);
  EXPECT_FALSE(shell.IsOn(1));
}

TEST_F(CheckListForm, AClickBelowTheEntriesTakesTheFocusButTogglesNothing) {
  user.Key(input::KeyTab).Click(20, ListRow + 6);
  user.Key(input::KeySpace).Key(input::KeyF10);  // Space reaches the list: it has the focus
  EXPECT_EQ(Run(), controls::ActionFinish);
  EXPECT_TRUE(user.Done());
  EXPECT_TRUE(shell.IsOn(1));
  EXPECT_FALSE(shell.IsOn(2) || shell.IsOn(3));
}

TEST_F(CheckListForm, EnterMovesTheFocusOnToTheNextItem) {
  user.Key(input::KeyDown).Key(input::KeySpace).Key(input::KeyEnter).Key(input::KeyEnter);
  EXPECT_EQ(Run(), 9);
  EXPECT_TRUE(user.Done());
  EXPECT_TRUE(shell.IsOn(2));
  // Left, the list shows no bar.
  EXPECT_EQ(AttrsAt(pc, ListColumn, ListRow + 1, 1), "30");
}

TEST_F(CheckListForm, RunAloneEndsOnEnter) {
  user.Key(input::KeyUp).Key(input::KeySpace).Key(input::KeyEnter);
  emulated::RunResult result = pc.Run([&] { shell.RunAlone(); });
  EXPECT_FALSE(result.ended);
  EXPECT_TRUE(user.Done());
  EXPECT_TRUE(shell.IsOn(3));
  EXPECT_EQ(TextAt(pc, ListColumn, ListRow + 2, 3), "[X]");
}

}  // namespace
