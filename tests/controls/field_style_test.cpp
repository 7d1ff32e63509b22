// The one record of colours and entry defaults: its values by display, its setters, and the two
// colours that an item takes in each state.
#include "controls/field_style.h"
#include "controls/toolkit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

#include "input/input_module.h"
#include "platform/emulated/machine.h"
#include "screen/screen_kit.h"

namespace {

using controls::ColourGroup;
using controls::FieldStyle;

using Group = std::array<uint8_t, 4>;

// At counts its bytes from 1, so the array's index 0 holds At(1); copying into a std::array lets
// EXPECT_EQ compare a whole group at once.
Group BytesOf(const ColourGroup& group) {
  return {group.At(1), group.At(2), group.At(3), group.At(4)};
}

class FieldStyleTest : public testing::Test {
 protected:
  // The machine is a member, so it is already built with the chosen profile when StartToolkit runs
  // in the body. MainFieldStyle is read only after that, which is why a display other than the
  // default has to be passed in here.
  explicit FieldStyleTest(emulated::Profile profile = {}) : pc(std::move(profile)) {
    controls::StartToolkit();
  }

  const FieldStyle& style() const { return *controls::MainFieldStyle; }

  emulated::Machine pc;
};

class FieldStyleOnMonochrome : public FieldStyleTest {
 protected:
  FieldStyleOnMonochrome() : FieldStyleTest(emulated::Profile::VgaMono()) {}
};

// The text entry field reads the seven defaults by their place in the record.
TEST_F(FieldStyleTest, TheSevenEntryDefaultsInTheirOrder) {
  // The size check guards the memcpy below: seven bytes leave no room for padding, so the copy
  // covers the whole record and a new or widened field stops the build.
  static_assert(sizeof(controls::EntryDefaults) == 7);
  std::array<uint8_t, 7> bytes{};
  std::memcpy(bytes.data(), &style().Defaults(), bytes.size());
  EXPECT_EQ(bytes, (std::array<uint8_t, 7>{0xFA, 3, 0, 0, 2, 0, 1}));
}

TEST_F(FieldStyleTest, ColoursOfAColourDisplay) {
  EXPECT_EQ(BytesOf(style().LabelColours()), (Group{0x4E, 0x4C, 0x4F, 0x4C}));
  EXPECT_EQ(BytesOf(style().ButtonColours()), (Group{0x20, 0x2E, 0x2F, 0x2E}));
  EXPECT_EQ(BytesOf(style().CheckColours()), (Group{0x30, 0x3E, 0x3F, 0x3E}));
  EXPECT_EQ(BytesOf(style().PickColours()), (Group{0x30, 0x3E, 0x1F, 0x1E}));
  EXPECT_EQ(BytesOf(style().EntryColours()), (Group{0x30, 0x1F, 0x17, 0x47}));
  EXPECT_EQ(style().MessageColour(), 0);
}

TEST_F(FieldStyleOnMonochrome, EveryGroupIsGreyAndWhiteOnBlack) {
  // One expected group serves all five, since on this display they do not differ from each other.
  for (const ColourGroup* group :
       {&style().LabelColours(), &style().ButtonColours(), &style().CheckColours(),
        &style().PickColours(), &style().EntryColours()}) {
    EXPECT_EQ(BytesOf(*group), (Group{0x07, 0x0F, 0x0F, 0x0F}));
  }
  EXPECT_EQ(style().MessageColour(), 0);
}

TEST_F(FieldStyleTest, EachSetterSetsItsOwnGroupInByteOrder) {
  FieldStyle& style = *controls::MainFieldStyle;
  // The values 1 to 21 are all different, so a setter that wrote to another group or swapped two
  // bytes would show in the checks, which run only after every setter has been called.
  style.SetLabelColours(1, 2, 3, 4);
  style.SetButtonColours(5, 6, 7, 8);
  style.SetCheckColours(9, 10, 11, 12);
  style.SetPickColours(13, 14, 15, 16);
  style.SetEntryColours(17, 18, 19, 20);
  style.SetMessageColour(21);
  EXPECT_EQ(BytesOf(style.LabelColours()), (Group{1, 2, 3, 4}));
  EXPECT_EQ(BytesOf(style.ButtonColours()), (Group{5, 6, 7, 8}));
  EXPECT_EQ(BytesOf(style.CheckColours()), (Group{9, 10, 11, 12}));
  EXPECT_EQ(BytesOf(style.PickColours()), (Group{13, 14, 15, 16}));
  EXPECT_EQ(BytesOf(style.EntryColours()), (Group{17, 18, 19, 20}));
  EXPECT_EQ(style.MessageColour(), 21);
}

TEST(PickColours, HotAndNormalByState) {
  const ColourGroup group = {{1, 2, 3, 4}};
  const ColourGroup entry = {{5, 6, 7, 8}};
  // Focused takes bytes 4 and 3 of the item's own group as hot and normal, and Normal takes bytes
  // 2 and 1. Inactive turns to the entry group and uses its byte 4, here 8, for both.
  struct Case {
    controls::DrawState state;
    uint8_t hot, normal;
  } cases[] = {{controls::Focused, 4, 3}, {controls::Normal, 2, 1}, {controls::Inactive, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.state));
    // Zero is not an expected value in any case, so an output left unset fails the check.
    uint8_t hot = 0;
    uint8_t normal = 0;
    controls::PickColours(group, entry, c.state, hot, normal);
    EXPECT_EQ(hot, c.hot);
    EXPECT_EQ(normal, c.normal);
  }
}

}  // namespace
