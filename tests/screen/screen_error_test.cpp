// Screen errors: the message on the console and the end of the program with exit code 0, also
// when an off-screen screen finds too little heap for its buffer.
#include "screen/screen_error.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "runtime/heap.h"
#include "screen/screen_kit.h"
#include "screen/text_screen.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"

namespace {

using test_support::TextAt;

struct ErrorCase {
  uint8_t code;
  std::string message;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << int(c.code); }
};

class ScreenErrors : public screen_test::ScreenTest,
                     public testing::WithParamInterface<ErrorCase> {};

TEST_P(ScreenErrors, WriteTheMessageAndEndWithExitCodeZero) {
  emulated::RunResult result = pc.Run([&] { screen::ScreenError(GetParam().code); });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  std::string line = "ScreenKit error: " + GetParam().message;
  EXPECT_EQ(TextAt(pc, 1, 1, uint8_t(line.size() + 1)), line + " ");
  EXPECT_EQ(pc.cursor().column, 1);  // after the line end
  EXPECT_EQ(pc.cursor().row, 2);
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenErrors,
                         testing::Values(ErrorCase{1, "Not enough memory to initialize screen"},
                                         ErrorCase{2, "Cannot write to inactive screen"},
                                         ErrorCase{3, "Not enough memory for screen move/copy"},
                                         ErrorCase{0, "Unknown Error"},
                                         ErrorCase{7, "Unknown Error"},
                                         ErrorCase{255, "Unknown Error"}));

struct HeapCase {
  uint8_t depth;
  bool ends;
  friend void PrintTo(const HeapCase& c, std::ostream* os) { *os << int(c.depth) << " rows"; }
};

class ScreenSetup : public screen_test::ScreenTest, public testing::WithParamInterface<HeapCase> {};

// The heap is shrunk to exactly ten rows of 80 cells: those fit, eleven do not.
TEST_P(ScreenSetup, OffScreenBufferLargerThanTheLargestFreeBlockEndsTheProgram) {
  constexpr uint32_t TenRows = 80 * 10 * 2;
  screen::TextScreen screen;  // its writer is on the heap before the heap is shrunk
  runtime::Allocate(uint16_t(runtime::LargestFreeBlock() - TenRows));
  ASSERT_EQ(runtime::LargestFreeBlock(), TenRows);

  emulated::RunResult result = pc.Run([&] { screen.Setup(80, GetParam().depth, 0x07); });
  EXPECT_EQ(result.ended, GetParam().ends);
  EXPECT_EQ(result.exitCode, 0);
  std::string message = "ScreenKit error: Not enough memory to initialize screen";
  EXPECT_EQ(TextAt(pc, 1, 1, uint8_t(message.size())) == message, GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenSetup,
                         testing::Values(HeapCase{10, false}, HeapCase{11, true}));

// 255 x 255 cells take 130050 bytes, more than any heap block can be; on a heap of 200000 bytes
// the size must not wrap round to a block that fits.
TEST(ScreenSetupLargeHeap, BufferBeyondTheLargestBlockEndsTheProgram) {
  emulated::Profile profile;
  profile.heapBytes = 200000;
  emulated::Machine pc{profile};
  screen::StartThroughScreenKit();
  ASSERT_GT(runtime::LargestFreeBlock(), 130050u);

  emulated::RunResult result = pc.Run([&] {
    screen::TextScreen screen;
    screen.Setup(255, 255, 0x07);
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(TextAt(pc, 1, 1, 55), "ScreenKit error: Not enough memory to initialize screen");
}

}  // namespace
