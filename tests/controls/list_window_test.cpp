#include "controls/list_window.h"
#include "controls/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/field_style.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/runtime.h"
#include "screen/colour_scheme.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/support/test_text.h"

namespace {

using controls::FormAction;
using input::KeyCode;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::GlyphsAt;
using test_support::TextAt;

constexpr uint8_t Background = 0x07;

// A list kind that records what RunAlone asks of it: HandleKey answers `answer`, and Leave
// refuses the first `refusals` times.
class ProbeList : public controls::ListWindow {
 public:
  using ListWindow::ListWindow;

  FormAction Select(KeyCode key, uint8_t, uint8_t) override {
    selects.push_back(key);
    return controls::ActionNone;
  }
  FormAction HandleKey(KeyCode key, uint8_t, uint8_t) override {
    keys.push_back(key);
    return answer;
  }
  // Counts first and compares after: with refusals = 1 the first call gives 1 > 1, false, and the
  // second 2 > 1, true.
  bool Leave() override { return ++leaves > refusals; }

  FormAction answer = controls::ActionNone;
  int refusals = 0;
  int leaves = 0;
  std::vector<KeyCode> selects;
  std::vector<KeyCode> keys;
};

class ListWindowTest : public testing::Test {
 protected:
  ListWindowTest() {
    controls::StartToolkit();
    screen::MainScreen->Clear(Background, '.');
    // A read past the keys that a test put in ends the run instead of waiting for ever.
    pc.keyboard().SetFeeder([] { return false; });
  }

  // Gives back nothing about how the loop stopped, so callers look at the list's counters and at
  // the keyboard queue.
  void RunAlone(ProbeList& list) {
    emulated::RunResult result = pc.Run([&] { list.RunAlone(); });
    EXPECT_FALSE(result.ended);
  }

  emulated::Machine pc;
};

// right and bottom are the last cells inside, not one past them. Being int, the fields print as
// numbers in a failed check, where int8_t would print as a character.
struct Area {
  int left, top, right, bottom, visibleRows;
};

Area InnerArea(const controls::ListWindow& list) {
  return {list.InnerLeft(), list.InnerTop(), list.InnerRight(), list.InnerBottom(),
          list.VisibleRows()};
}

void ExpectArea(const Area& actual, const Area& expected) {
  EXPECT_EQ(actual.left, expected.left);
  EXPECT_EQ(actual.top, expected.top);
  EXPECT_EQ(actual.right, expected.right);
  EXPECT_EQ(actual.bottom, expected.bottom);
  EXPECT_EQ(actual.visibleRows, expected.visibleRows);
}

// Six columns from 35 end at 35 + 6 - 1 = 40, and five rows from 11 end at 15. A title takes row
// 11, which leaves rows 12 to 15, four of them.
TEST_F(ListWindowTest, RectangleAndInnerAreaWithAndWithoutATitle) {
  ProbeList plain{35, 11, 6, 5, {}};
  ExpectArea(InnerArea(plain), {35, 11, 40, 15, 5});
  // Three corners that belong to the list, then one cell just past each of its four sides.
  struct Case {
    uint8_t column, row;
    bool hits;
  } cases[] = {{35, 11, true},  {40, 15, true},  {40, 11, true}, {34, 11, false},
               {41, 13, false}, {37, 10, false}, {37, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.column) << "," << int(c.row));
    EXPECT_EQ(plain.HitTest(c.column, c.row), c.hits);
  }

  ProbeList titled{35, 11, 6, 5, FromStd("~D~rive")};
  ExpectArea(InnerArea(titled), {35, 12, 40, 15, 4});
  EXPECT_TRUE(titled.HitTest(35, 11));  // the title row is the list's too
  titled.DrawFrame(controls::Normal);
  EXPECT_EQ(TextAt(pc, 35, 11, 6), "Drive.");
  // Two hex digits a cell: the letter between the tildes is 4C, the other four are 4E, and the
  // sixth cell keeps the background 07. The tildes themselves take no cell.
  EXPECT_EQ(AttrsAt(pc, 35, 11, 6), "4C4E4E4E4E07");
  titled.DrawFrame(controls::Focused);
  EXPECT_EQ(AttrsAt(pc, 35, 11, 6), "4C4F4F4F4F07");
  // Without a frame nothing else is drawn.
  EXPECT_EQ(TextAt(pc, 35, 12, 6), "......");
}

TEST_F(ListWindowTest, AFramedInnerAreaLiesInsideItsFrame) {
  ProbeList plain{35, 11, 6, 5, {}};
  plain.SetInnerArea(true);
  ExpectArea(InnerArea(plain), {36, 12, 39, 14, 3});
  plain.DrawFrame(controls::Focused);
  EXPECT_EQ(GlyphsAt(pc, 35, 11, 6), "╔════╗");
  // The dots between the sides show that DrawFrame leaves the inside as it was.
  EXPECT_EQ(GlyphsAt(pc, 35, 13, 6), "║....║");
  EXPECT_EQ(GlyphsAt(pc, 35, 15, 6), "╚════╝");
  EXPECT_EQ(AttrsAt(pc, 35, 11, 1), "4F");
  plain.DrawFrame(controls::Normal);
  EXPECT_EQ(GlyphsAt(pc, 35, 11, 6), "┌────┐");
  EXPECT_EQ(GlyphsAt(pc, 35, 15, 6), "└────┘");
  EXPECT_EQ(AttrsAt(pc, 35, 11, 1), "4E");

  // A title takes the top row and the frame starts below it.
  screen::MainScreen->Clear(Background, '.');
  // Row 11 is the title, 12 the top of the frame and 15 its bottom, so rows 13 and 14 remain.
  // Without the clearing just before, the corner of the first frame would still stand in column
  // 40.
  ProbeList titled{35, 11, 6, 5, FromStd("Drive")};
  titled.SetInnerArea(true);
  ExpectArea(InnerArea(titled), {36, 13, 39, 14, 2});
  titled.DrawFrame(controls::Focused);
  EXPECT_EQ(GlyphsAt(pc, 35, 11, 6), "Drive.");
  EXPECT_EQ(GlyphsAt(pc, 35, 12, 6), "╔════╗");
  EXPECT_EQ(GlyphsAt(pc, 35, 15, 6), "╚════╝");
}

// The inner area is signed bytes, as the rectangle is: a list too low for a row counts none or
// fewer, never a wrapped-round many.
static_assert(std::is_same_v<decltype(std::declval<controls::ListWindow&>().InnerLeft()), int8_t>);
static_assert(
    std::is_same_v<decltype(std::declval<controls::ListWindow&>().InnerBottom()), int8_t>);
static_assert(
    std::is_same_v<decltype(std::declval<controls::ListWindow&>().VisibleRows()), int8_t>);

// The count is bottom - top + 1. Height 1 with a title gives 11 - 12 + 1 = 0; height 2 with title
// and frame gives 11 - 13 + 1 = -1, so a caller has to take any value below 1 as no row.
TEST_F(ListWindowTest, AListWithoutRoomForARowHasNoneOrFewer) {
  ProbeList titled{35, 11, 6, 1, FromStd("Drive")};
  ExpectArea(InnerArea(titled), {35, 12, 40, 11, 0});
  ProbeList framed{35, 11, 6, 2, FromStd("Drive")};
  framed.SetInnerArea(true);
  ExpectArea(InnerArea(framed), {36, 13, 39, 11, -1});
}

TEST_F(ListWindowTest, RunAloneEndsOnEscWhenLeaveAgrees) {
  ProbeList list{35, 11, 6, 5, {}};
  pc.keyboard().Push('x', 0x2D);
  pc.keyboard().Push(9, 0x0F);    // Tab
  pc.keyboard().Push(0, 0x44);    // F10
  pc.keyboard().Push(27, 0x01);   // Esc
  pc.keyboard().Push('y', 0x15);  // left for whoever reads next
  RunAlone(list);
  EXPECT_EQ(list.selects, (std::vector<KeyCode>{0}));
  // Tab and F10 reach the list like any other key; Esc is RunAlone's own.
  EXPECT_EQ(list.keys, (std::vector<KeyCode>{'x', input::KeyTab, input::KeyF10}));
  EXPECT_EQ(list.leaves, 1);
  EXPECT_FALSE(pc.keyboard().IsEmpty());
}

// The first Esc meets a refusal, so Select is called again with 0 and reading goes on with 'x';
// the second Esc is agreed to.
TEST_F(ListWindowTest, RunAloneStartsOverWithSelectWhenLeaveRefuses) {
  ProbeList list{35, 11, 6, 5, {}};
  list.refusals = 1;
  pc.keyboard().Push(27, 0x01);
  pc.keyboard().Push('x', 0x2D);
  pc.keyboard().Push(27, 0x01);
  RunAlone(list);
  EXPECT_EQ(list.selects, (std::vector<KeyCode>{0, 0}));
  EXPECT_EQ(list.keys, (std::vector<KeyCode>{'x'}));
  EXPECT_EQ(list.leaves, 2);
  EXPECT_TRUE(pc.keyboard().IsEmpty());
}

// Either way one key reaches the list and Leave is asked once, so only the queue tells the cases
// apart: an answer that ends the loop leaves the Esc unread.
TEST_F(ListWindowTest, RunAloneStopsOnlyOnTheActionsThatEndItsLoop) {
  struct Case {
    FormAction answer;
    bool ends;
  } cases[] = {{controls::ActionNone, false},
               {controls::ActionNext, true},
               {controls::ActionPrevious, true},
               {controls::ActionFinish, true},
               {controls::ActionCancel, true},
               {controls::ActionRedraw, false},
               {controls::ActionNotice, false},
               {controls::ActionLeave, true},
               {controls::ActionHelp, false},
               {9, true},
               {17, true},
               {18, false},
               {255, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    ProbeList list{35, 11, 6, 5, {}};
    list.answer = c.answer;
    // A case that ended the loop left its Esc behind; the next one would read it before its 'x'.
    pc.keyboard().Flush();
    pc.keyboard().Push('x', 0x2D);
    pc.keyboard().Push(27, 0x01);  // reached only when the answer goes on reading
    RunAlone(list);
    EXPECT_EQ(list.keys.size(), 1u);
    EXPECT_EQ(list.leaves, 1);
    EXPECT_EQ(pc.keyboard().IsEmpty(), !c.ends);
  }
}

}  // namespace
