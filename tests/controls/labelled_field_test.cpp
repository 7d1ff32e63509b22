// The base of the visible controls: where its label stands and in which colours, the cells it
// hits, and the message that a kind may give it, shown, erased and released.
#include "controls/labelled_field.h"
#include "controls/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/field_style.h"
#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "runtime/heap.h"
#include "screen/screen_kit.h"
#include "tests/support/test_text.h"

namespace {

using controls::FormAction;
using input::KeyCode;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::TextAt;

constexpr uint8_t Background = 0x17;  // light grey on blue
constexpr uint8_t Left = 20;
constexpr uint8_t Top = 5;

// An item on columns 20 to 30 of row 5 that draws itself as "#" in its state's number, and that
// can be given a message as a kind of the base would give one.
class Probe : public controls::LabelledField {
 public:
  Probe() { SetRectangle(Left, Top, 30, Top); }

  void GiveMessage(uint8_t column, uint8_t row, const std::string& message) {
    auto* copy = static_cast<uint8_t*>(runtime::Allocate(uint16_t(message.size() + 1)));
    copy[0] = uint8_t(message.size());
    for (size_t i = 0; i < message.size(); ++i)
      copy[1 + i] = uint8_t(message[i]);
    message_ = copy;
    messageColumn_ = column;
    messageRow_ = row;
  }
  void MakeInactive() { SetActive(false); }

  void Draw(controls::DrawState state) override { draws.push_back(state); }
  FormAction Select(KeyCode, uint8_t, uint8_t) override { return controls::ActionNone; }

  std::vector<controls::DrawState> draws;
};

class LabelledFieldTest : public testing::Test {
 protected:
  LabelledFieldTest() {
    controls::StartToolkit();
    screen::MainScreen->Clear(Background, '.');
  }

  emulated::Machine pc;
};

TEST_F(LabelledFieldTest, TheLabelEndsTwoColumnsLeftOfTheItem) {
  Probe plain;
  plain.SetLabel(FromStd("Label"));
  plain.DrawLabel(controls::Normal);
  EXPECT_EQ(TextAt(pc, 13, Top, 7), ".Label.");
  EXPECT_EQ(AttrsAt(pc, 14, Top, 6), "4E4E4E4E4E17");  // yellow on red; column 19 as it was

  // The toggles take no column; the letter between them is in the hot colour.
  Probe toggled;
  toggled.SetLabel(FromStd("~L~abel"));
  toggled.DrawLabel(controls::Focused);
  EXPECT_EQ(TextAt(pc, 13, Top, 7), ".Label.");
  EXPECT_EQ(AttrsAt(pc, 14, Top, 6), "4C4F4F4F4F17");
}

TEST_F(LabelledFieldTest, AZeroLabelColourWritesTheLabelAsStoredInTheScreensColours) {
  controls::MainFieldStyle->SetLabelColours(0x4E, 0x00, 0x4F, 0x4C);
  Probe toggled;
  toggled.SetLabel(FromStd("~L~abel"));
  toggled.DrawLabel(controls::Normal);
  EXPECT_EQ(TextAt(pc, 11, Top, 9), ".~L~abel.");
  EXPECT_EQ(AttrsAt(pc, 12, Top, 7), "17171717171717");
}

TEST_F(LabelledFieldTest, TheItemHitsOverItsLabelAndTheGapOnlyWhenActive) {
  struct Case {
    const char* label;
    uint8_t firstColumn;
  } cases[] = {{"", Left}, {"L", Left - 1}, {"Label", Left - 6}, {"~L~abel", Left - 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Probe item;
    item.SetLabel(FromStd(c.label));
    EXPECT_FALSE(item.HitTest(uint8_t(c.firstColumn - 1), Top));
    EXPECT_TRUE(item.HitTest(c.firstColumn, Top));
    EXPECT_TRUE(item.HitTest(30, Top));
    EXPECT_FALSE(item.HitTest(31, Top));
    EXPECT_FALSE(item.HitTest(c.firstColumn, Top + 1));
    item.MakeInactive();
    EXPECT_FALSE(item.HitTest(Left, Top));
  }
}

TEST_F(LabelledFieldTest, WithoutAMessageShowMessageAndLeaveWriteNothingForIt) {
  Probe item;
  item.ShowMessage();
  EXPECT_TRUE(item.Leave());
  EXPECT_EQ(item.draws, std::vector<controls::DrawState>{controls::Normal});
  for (uint8_t row = 1; row <= 25; ++row)
    EXPECT_EQ(TextAt(pc, 1, row, 80), std::string(80, '.'));
}

TEST_F(LabelledFieldTest, AMessageIsShownAtItsCellAndErasedOnLeave) {
  Probe item;
  item.GiveMessage(3, 24, "Help");
  item.ShowMessage();
  EXPECT_EQ(TextAt(pc, 2, 24, 6), ".Help.");
  EXPECT_EQ(AttrsAt(pc, 2, 24, 6), "171717171717");  // colour 0: the screen's colours stay

  controls::MainFieldStyle->SetMessageColour(0x4F);
  item.ShowMessage();
  EXPECT_EQ(AttrsAt(pc, 2, 24, 6), "174F4F4F4F17");

  EXPECT_TRUE(item.Leave());
  EXPECT_EQ(item.draws, std::vector<controls::DrawState>{controls::Normal});
  EXPECT_EQ(TextAt(pc, 2, 24, 6), ".    .");
  EXPECT_EQ(AttrsAt(pc, 2, 24, 6), "174F4F4F4F17");
}

TEST_F(LabelledFieldTest, DoneReleasesTheLabelAndTheMessage) {
  uint32_t freeBefore = runtime::FreeBytes();
  {
    Probe item;
    item.SetLabel(FromStd("Label"));
    item.GiveMessage(1, 24, "Message");
    EXPECT_LT(runtime::FreeBytes(), freeBefore);
  }
  EXPECT_EQ(runtime::FreeBytes(), freeBefore);
}

}  // namespace
