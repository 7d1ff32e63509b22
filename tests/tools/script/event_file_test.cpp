// The events file that the DOSBox key harness plays in DOSBox: four bytes per record, an end record
// last, long waits split, mouse gestures with a press's hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/script/event_file.h"
#include "tools/script/script.h"

namespace {

script::Result<std::vector<uint8_t>> Encoded(const std::string& text) {
  script::Result<std::vector<script::Event>> events = script::ParseScript(text);
  EXPECT_TRUE(events.ok()) << events.error;
  return script::EncodeEventFile(events.value);
}

TEST(EventFile, HoldsKeysDumpsWaitsAndCtrlBreakThenTheEnd) {
  script::Result<std::vector<uint8_t>> file =
      Encoded("Enter C-F5 A-D \"Ж!\" dump wait 300 wait 0 C-Break");
  ASSERT_TRUE(file.ok()) << file.error;
  std::vector<uint8_t> expected = {
      1, 0x0D, 0x1C, 0x00,  // Enter
      1, 0x00, 0x62, 0x04,  // Ctrl+F5, Ctrl held
      1, 0x00, 0x20, 0x08,  // Alt+D, Alt held
      1, 0x86, 0x00, 0x00,  // Ж
      1, 0x21, 0x02, 0x02,  // !, left Shift held
      2, 0x00, 0x00, 0x00,  // dump
      3, 0x2C, 0x01, 0x00,  // 300 ms
      3, 0x00, 0x00, 0x00,  // 0 ms
      4, 0x00, 0x00, 0x00,  // Ctrl+Break
      0, 0x00, 0x00, 0x00,  // end
  };
  EXPECT_EQ(file.value, expected);
}

TEST(EventFile, NoEventsIsTheEndRecordAlone) {
  script::Result<std::vector<uint8_t>> file = script::EncodeEventFile({});
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value, (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(EventFile, AWaitLongerThanARecordHoldsIsSplit) {
  script::Result<std::vector<uint8_t>> file = Encoded("wait 65535 wait 65536 wait 140000");
  ASSERT_TRUE(file.ok());
  std::vector<uint8_t> expected = {
      3, 0xFF, 0xFF, 0,                                      // 65535
      3, 0xFF, 0xFF, 0, 3, 0x01, 0x00, 0,                    // 65535 + 1
      3, 0xFF, 0xFF, 0, 3, 0xFF, 0xFF, 0, 3, 0xE2, 0x22, 0,  // 65535 * 2 + 8930
      0, 0,    0,    0,
  };
  EXPECT_EQ(file.value, expected);
}

TEST(EventFile, HoldsMouseGesturesAndAPressesHoldFromTheWaitsUpToItsRelease) {
  script::Result<std::vector<uint8_t>> file = Encoded(
      "click 1,2 dclick 3,4 rclick 5,6 tap 7,8 press 9,10 wait 100 wait 50 release dump "
      "press 11,12 release release press 13,14 dump");
  ASSERT_TRUE(file.ok()) << file.error;
  std::vector<uint8_t> expected = {
      5, 1,   2,  1,  // click
      5, 3,   4,  2,  // double click
      5, 5,   6,  3,  // right click
      5, 7,   8,  4,  // tap
      5, 9,   10, 5,  // press, held for the two waits, its release taken
      6, 150, 0,  0,  //
      2, 0,   0,  0,  // dump
      5, 11,  12, 5,  // press at once let go: held as long as a click
      6, 10,  0,  0,  //
      5, 0,   0,  6,  // a release alone
      5, 13,  14, 5,  // a press with no release, only what follows: as long as a click
      6, 10,  0,  0,  //
      2, 0,   0,  0,  // dump
      0, 0,   0,  0,
  };
  EXPECT_EQ(file.value, expected);
}

TEST(EventFile, RefusesAPressHeldLongerThanARecordHolds) {
  script::Result<std::vector<uint8_t>> file = Encoded("dump\npress 4,5 wait 65000 wait 1000");
  EXPECT_FALSE(file.ok());
  EXPECT_EQ(file.error, "line 2, column 1: press: held longer than the harness can hold");
}

}  // namespace

// The harness holds a fixed number of records; a script that passes it is refused, not cut.
TEST(EventFile, RefusesMoreEventsThanTheHarnessHolds) {
  std::string fits, tooMany;
  for (size_t i = 0; i + 1 < script::MaxEventRecords; ++i)
    fits += "a ";
  tooMany = fits + "a";
  EXPECT_TRUE(Encoded(fits).ok());
  script::Result<std::vector<uint8_t>> refused = Encoded(tooMany);
  EXPECT_FALSE(refused.ok());
  EXPECT_NE(refused.error.find("harness"), std::string::npos) << refused.error;
}
