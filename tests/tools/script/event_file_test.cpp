// The events file that the DOSBox key harness plays in DOSBox: four bytes per record, an end record
// last, long waits split, mouse events refused.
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

TEST(EventFile, RefusesMouseEventsNamingThem) {
  struct {
    const char* text;
    const char* error;
  } const cases[] = {
      {"Enter click 1,1",
       "line 1, column 7: click: the DOSBox key harness feeds no mouse "
       "events"},
      {"dclick 2,3", "line 1, column 1: dclick: the DOSBox key harness feeds no mouse events"},
      {"dump\nrclick 2,3",
       "line 2, column 1: rclick: the DOSBox key harness feeds no mouse events"},
      {"press 4,5 release",
       "line 1, column 1: press: the DOSBox key harness feeds no mouse events"},
      {"release", "line 1, column 1: release: the DOSBox key harness feeds no mouse events"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    script::Result<std::vector<uint8_t>> file = Encoded(c.text);
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.error, c.error);
    EXPECT_TRUE(file.value.empty());
  }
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
