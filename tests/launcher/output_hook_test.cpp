// The hook on INT 21h, called as a child calls it. What it passes on reaches a spy that stands
// for DOS in the chain: it notes the call and ends it there, since the emulated DOS does not
// emulate most of what the hook passes on.
#include "launcher/resident/output_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/resident/console_window.h"
#include "platform/bios_calls.h"
#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "runtime/vectors.h"
#include "tests/support/bios_calls.h"
#include "tests/support/test_text.h"

namespace {

using test_support::SameRegs;
using test_support::TextAt;

constexpr uint8_t Colour = 0x1E;
constexpr uint8_t SpyEntry = 3;
constexpr uint16_t DataSegment = 0x9000;  // free memory above the program's block

std::vector<pc::Regs> passedOn;

bool Spy(pc::Regs& regs) {
  passedOn.push_back(regs);
  return true;
}

class OutputHookTest : public testing::Test {
 protected:
  OutputHookTest() {
    runtime::Start();
    passedOn.clear();
    for (uint8_t column = 1; column <= 80; ++column)
      PutCell(column, 1, '.');
    launcher::ConsoleWindow = launcher::CaptureWindow{};
    launcher::ConsoleWindow.colour = Colour;
    bios::SetCursor(0, 0);
    launcher::ChainVector =
        pc::BindHandlerEntry(SpyEntry, Spy, runtime::GetVector(pc::DosServicesVector));
    runtime::SetVector(pc::DosServicesVector, launcher::BindOutputHook());
  }

  void PutCell(uint8_t column, uint8_t row, uint8_t character) {
    pc.memory().SetByte(pc::Linear(pc.VideoBase()) + ((row - 1) * 80u + (column - 1)) * 2,
                        character);
  }

  void PutData(uint16_t offset, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
      pc.memory().SetByte(pc::MakeFar(DataSegment, uint16_t(offset + i)), uint8_t(bytes[i]));
  }

  // A call as a child makes it: every register set, the carry on as a previous call left it.
  static pc::Regs ChildCall(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    return {.ax = ax,
            .bx = bx,
            .cx = cx,
            .dx = dx,
            .si = 0x1111,
            .di = 0x2222,
            .bp = 0x3333,
            .ds = DataSegment,
            .es = 0x4444,
            .flags = pc::CarryFlag};
  }

  // A handled call: carry clear, interrupts enabled, every other register as it came but AX,
  // which the caller says.
  static void ExpectHandled(const pc::Regs& before, const pc::Regs& after, uint16_t ax) {
    pc::Regs expected = before;
    expected.ax = ax;
    expected.flags = uint16_t((before.flags & ~pc::CarryFlag) | pc::InterruptFlag);
    EXPECT_TRUE(SameRegs(after, expected));
  }

  emulated::Machine pc;
};

TEST_F(OutputHookTest, CharacterOutputIsDrawn) {
  for (uint16_t ax : {0x0200, 0x0600}) {
    pc::Regs call = ChildCall(ax, 0, 0, 'q');
    pc::Regs after = test_support::Call(pc::DosServicesVector, call);
    ExpectHandled(call, after, ax);
  }
  EXPECT_EQ(TextAt(pc, 1, 1, 3), "qq.");
  EXPECT_EQ(pc.CellAt(1, 1).attribute, Colour);
  EXPECT_TRUE(passedOn.empty());
}

TEST_F(OutputHookTest, StringOutputStopsBeforeTheDollar) {
  PutData(0x0100, "OK$Z");
  pc::Regs call = ChildCall(0x0900, 0, 0, 0x0100);
  ExpectHandled(call, test_support::Call(pc::DosServicesVector, call), 0x0900);
  EXPECT_EQ(TextAt(pc, 1, 1, 3), "OK.");
  EXPECT_EQ(pc.cursor().column, 3);
}

// A string without its "$" ends with its segment, not where the offset would wrap to.
TEST_F(OutputHookTest, StringOutputEndsAtTheEndOfItsSegment) {
  PutData(0x0000, "W$");
  PutData(0xFFF0, std::string(16, 'x'));
  pc::Regs call = ChildCall(0x0900, 0, 0, 0xFFF0);
  ExpectHandled(call, test_support::Call(pc::DosServicesVector, call), 0x0900);
  EXPECT_EQ(TextAt(pc, 1, 1, 17), std::string(16, 'x') + ".");
}

TEST_F(OutputHookTest, WritesToStandardOutputAndErrorAreDrawnAndCounted) {
  PutData(0x0200, "abcdef");
  struct Case {
    uint16_t handle, count, offset;
    const char* drawn;
  };
  for (Case c : {Case{2, 3, 0x0200, "abc"}, Case{2, 0, 0x0203, ""}, Case{1, 2, 0x0203, "de"}}) {
    pc::Regs call = ChildCall(0x4000, c.handle, c.count, c.offset);
    ExpectHandled(call, test_support::Call(pc::DosServicesVector, call), c.count);
  }
  EXPECT_EQ(TextAt(pc, 1, 1, 6), "abcde.");
  EXPECT_TRUE(passedOn.empty());
}

// Input through 06h, writes to other handles and every other function reach DOS as they came.
TEST_F(OutputHookTest, EverythingElseGoesOnUnchanged) {
  PutData(0x0200, "abc");
  std::vector<pc::Regs> calls = {ChildCall(0x4000, 5, 3, 0x0200), ChildCall(0x4000, 0, 3, 0x0200),
                                 ChildCall(0x0600, 0, 0, 0x00FF), ChildCall(0x3000, 0, 0, 0),
                                 ChildCall(0x0100, 0, 0, 0)};
  for (const pc::Regs& call : calls)
    test_support::Call(pc::DosServicesVector, call);
  ASSERT_EQ(passedOn.size(), calls.size());
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_TRUE(SameRegs(passedOn[i], calls[i])) << i;
  EXPECT_EQ(TextAt(pc, 1, 1, 3), "...");
}

// Between two of its DOS calls a child may move the BIOS's cursor (INT 10h 02h) and read it
// (03h). After each call it reads the cursor that the rules left, and the first cell that a call
// draws goes where the child left the cursor, as INT 10h 09h draws at the cursor; a call that
// only rings the bell leaves the child's cursor as it is.
TEST_F(OutputHookTest, AChildsOwnCursorBetweenItsCalls) {
  struct Step {
    uint8_t moveColumn, moveRow;  // where the child puts the cursor first; 0: it does not
    const char* bytes;
    uint8_t column, row;  // the cursor after the call
  };
  const Step steps[] = {
      {0, 0, "ab", 3, 1},      //
      {10, 5, "\a", 10, 5},    // nothing moves
      {0, 0, "cd", 5, 1},      // c at 10,5; the window cursor moved on, so d skips a cell
      {20, 7, "\t", 9, 1},     // one blank at 20,7, three more after a skipped cell
      {30, 9, "\b", 8, 1},     // moves first: the cell left of the window cursor blanked
      {40, 10, "\r\n", 1, 2},  //
  };
  for (const Step& step : steps) {
    if (step.moveColumn != 0) test_support::SetHardwareCursor(step.moveColumn, step.moveRow);
    std::string bytes = step.bytes;
    PutData(0x0200, bytes);
    pc::Regs call = ChildCall(0x4000, 1, uint16_t(bytes.size()), 0x0200);
    test_support::Call(pc::DosServicesVector, call);
    bios::CursorPlace read = bios::ReadCursor().place;
    EXPECT_EQ(read.column + 1, step.column) << bytes;
    EXPECT_EQ(read.row + 1, step.row) << bytes;
  }
  EXPECT_EQ(TextAt(pc, 1, 1, 9), "ab.d.   .");
  EXPECT_EQ(pc.CellAt(10, 5).character, 'c');
  EXPECT_EQ(pc.CellAt(20, 7).character, ' ');
  EXPECT_EQ(pc.CellAt(20, 7).attribute, Colour);
  EXPECT_EQ(pc.CellAt(30, 9).attribute, 0x07);  // never drawn
}

}  // namespace
