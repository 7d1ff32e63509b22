// The output hook on DOSBox's own BIOS against the BIOS calls of its rules, a byte at a time
// (OUTCMP.EXE): in 80 and 40 columns, in an MDA's mode, in 50 rows and with page 1 shown, for a
// child that moves the cursor between its calls. After every call the BIOS's and the CRTC's
// cursor, and at the end every byte of pages 0 and 1, must be the same.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/harness_run.h"

namespace {

// The cases of OUTCMP.EXE, in its order, and the display each must have run on.
struct DisplayCase {
  const char* what;
  long mode, columns, rows;
};

constexpr DisplayCase Cases[] = {
    {"the shell's window in 80 x 25", 3, 80, 25},
    {"a window inside 80 x 25", 3, 80, 25},
    {"a window of 40 x 25", 1, 40, 25},
    {"the shell's window on 40 columns", 1, 40, 25},
    {"a window inside 40 x 25", 1, 40, 25},
    {"the shell's window in mode 7", 7, 80, 25},
    {"the whole of 80 x 50", 3, 80, 50},
    {"a window on the bottom rows of 80 x 50", 3, 80, 50},
    {"the shell's window with page 1 shown", 3, 80, 25},
};

TEST(DosboxCapturedOutput, TheHookLeavesWhatTheBiosCallsOfItsRulesLeave) {
  dosbox_test::DosboxSession session;
  session.AddProgram("OUTCMP.EXE");
  ASSERT_TRUE(session.Run({"OUTCMP.EXE"})) << session.Error();
  std::map<std::string, long> found = dosbox_test::FindingValues(session.ReadText("OUTCMP.TXT"));
  for (size_t i = 0; i < std::size(Cases); ++i) {
    const DisplayCase& c = Cases[i];
    SCOPED_TRACE(c.what);
    std::string n = "_" + std::to_string(i);
    ASSERT_TRUE(found.count("bytes_drawn" + n));
    EXPECT_EQ(found["mode" + n], c.mode);
    EXPECT_EQ(found["columns" + n], c.columns);
    EXPECT_EQ(found["rows" + n], c.rows);
    EXPECT_EQ(found["calls_differing" + n], 0);
    EXPECT_EQ(found["bytes_differing" + n], 0);
    EXPECT_GT(found["bytes_drawn" + n], 0);
  }
}

}  // namespace
