// A call that no service emulates is loud: it throws UnemulatedCall naming the interrupt, AX and
// the sub-register the service dispatches on, with the registers as they came; neither the run
// nor a child's execution swallows it; the host programs end with its message and status 70.
#include "platform/emulated/unemulated_call.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/exec_request.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;
using test_support::SameRegs;

// The call's exception, or none when it returned.
std::optional<emulated::UnemulatedCall> Raise(uint8_t vector, pc::Regs& regs) {
  try {
    pc::Interrupt(vector, regs);
  } catch (const emulated::UnemulatedCall& call) {
    return call;
  }
  return std::nullopt;
}

TEST(UnemulatedCall, EachServiceNamesTheCallItLacksAndLeavesTheRegisters) {
  struct {
    uint8_t vector;
    pc::Regs in;
    const char* message;
  } const cases[] = {
      {0x21, {.ax = 0x3900, .dx = 0x0100, .ds = 0x1234}, "INT 21h AX=3900h is not emulated"},
      // Console output is the shell's hook's while a child runs; DOS itself has none.
      {0x21, {.ax = 0x0200, .dx = 0x0041}, "INT 21h AX=0200h is not emulated"},
      {0x21, {.ax = 0x0600, .dx = 0x0041}, "INT 21h AX=0600h DL=41h is not emulated"},
      {0x21, {.ax = 0x4000, .bx = 1, .cx = 3}, "INT 21h AX=4000h is not emulated"},
      {0x21, {.ax = 0x4B03, .bx = 0x0280, .es = 0x1234}, "INT 21h AX=4B03h is not emulated"},
      {0x21, {.ax = 0x2902, .si = 0x0100, .di = 0x0200}, "INT 21h AX=2902h is not emulated"},
      {0x21, {.ax = 0x2B00, .cx = 1994, .dx = 0x0315}, "INT 21h AX=2B00h is not emulated"},
      // Files are, on handles from 5 up; the standard devices' handles are not.
      {0x21, {.ax = 0x3F00, .bx = 0, .cx = 1}, "INT 21h AX=3F00h is not emulated"},
      {0x21, {.ax = 0x3E00, .bx = 2}, "INT 21h AX=3E00h is not emulated"},
      {0x21, {.ax = 0x4301, .cx = 0x0020, .dx = 0x0100}, "INT 21h AX=4301h is not emulated"},
      {0x2F, {.ax = 0x1600}, "INT 2Fh AX=1600h is not emulated"},
      {0x2F, {.ax = 0x4308}, "INT 2Fh AX=4308h is not emulated"},
      {0x67, {.ax = 0x4700, .dx = 1}, "INT 67h AX=4700h is not emulated"},
      {0x10, {.ax = 0x0E41, .bx = 0x0007}, "INT 10h AX=0E41h is not emulated"},
      {0x10, {.ax = 0x1130, .bx = 0x0600}, "INT 10h AX=1130h BH=06h is not emulated"},
      {0x10, {.ax = 0x1200, .bx = 0x0020}, "INT 10h AX=1200h BL=20h is not emulated"},
      {0x10, {.ax = 0x1A01, .bx = 0x0008}, "INT 10h AX=1A01h is not emulated"},
      {0x15, {.ax = 0x8800}, "INT 15h AX=8800h is not emulated"},
      {0x16, {.ax = 0x0200}, "INT 16h AX=0200h is not emulated"},
      {0x33, {.ax = 0x0007, .cx = 0, .dx = 639}, "INT 33h AX=0007h is not emulated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    emulated::Machine pc;
    pc.keyboard().Push('k', 0x25);
    pc::Regs regs = c.in;
    regs.si = regs.si != 0 ? regs.si : 0x5A5A;
    regs.bp = 0xA5A5;
    regs.flags = pc::CarryFlag | pc::ZeroFlag;
    const pc::Regs before = regs;
    std::optional<emulated::UnemulatedCall> call = Raise(c.vector, regs);
    ASSERT_TRUE(call.has_value());
    EXPECT_STREQ(call->what(), c.message);
    EXPECT_EQ(call->vector(), c.vector);
    EXPECT_TRUE(SameRegs(call->regs(), before));
    EXPECT_TRUE(SameRegs(regs, before));
    EXPECT_FALSE(pc.keyboard().IsEmpty());  // nothing was done on the call's behalf
    EXPECT_EQ(pc.clock().NowMs(), 0u);
  }
}

// A far call names where it went, or the driver that lacks the function, and has no vector.
TEST(UnemulatedCall, AFarCallNamesTheAddressOrTheDriver) {
  // Nowhere, an interrupt's service, XMS's entry without a driver, a function XMS lacks.
  struct {
    bool xms;
    uint16_t segment, offset, ax;
    const char* message;
  } const cases[] = {
      {true, 0x1234, 0x0100, 0x0000, "a far call AX=0000h to 1234:0100, where no code is emulated"},
      {true, 0xF000, 0xE050, 0x0900, "a far call AX=0900h to F000:E050, where no code is emulated"},
      {false, 0xF000, 0xE100, 0x0000,
       "a far call AX=0000h to F000:E100, where no code is emulated"},
      {true, 0xF000, 0xE100, 0x0C00, "XMS driver AX=0C00h is not emulated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    emulated::Profile profile;
    if (!c.xms) profile.extendedMemoryKb = 0;
    emulated::Machine pc{profile};
    pc::Regs regs = {.ax = c.ax, .dx = 0x0040};
    const pc::Regs before = regs;
    try {
      pc::FarCall(pc::MakeFar(c.segment, c.offset), regs);
      ADD_FAILURE() << "no exception";
    } catch (const emulated::UnemulatedCall& call) {
      EXPECT_STREQ(call.what(), c.message);
      EXPECT_FALSE(call.vector().has_value());
      EXPECT_TRUE(SameRegs(call.regs(), before));
    }
    EXPECT_TRUE(SameRegs(regs, before));
  }
}

// A service reached through another vector still names its own interrupt: that is what lacks it.
TEST(UnemulatedCall, NamesTheServiceEvenThroughAnotherVector) {
  emulated::Machine pc;
  pc.memory().SetVector(0x60, pc.memory().Vector(0x10));
  pc::Regs regs = {.ax = 0x0E41};
  std::optional<emulated::UnemulatedCall> call = Raise(0x60, regs);
  ASSERT_TRUE(call.has_value());
  EXPECT_STREQ(call->what(), "INT 10h AX=0E41h is not emulated");
}

TEST(UnemulatedCall, RunAndAChildsExecutionLetItThrough) {
  emulated::Machine pc;
  emulated::testing::ExecutionRecord record{pc};
  bool after = false;
  EXPECT_THROW(pc.Run([&] {
    Call(pc::DosServicesVector, {.ax = 0x3900});
    after = true;
  }),
               emulated::UnemulatedCall);
  EXPECT_FALSE(after);

  // From inside a child: 4B00h does not turn it into the child's end, and the parent is current
  // again with the child's memory given back, as after any unwinding of the child.
  pc.RegisterProgram("C:\\MAKEDIR.COM",
                     [](uint16_t) { Call(pc::DosServicesVector, {.ax = 0x3900}); });
  uint16_t psp = pc.ProgramSegment();
  uint16_t largest = Call(pc::DosServicesVector, {.ax = 0x4800, .bx = 0xFFFF}).bx;
  EXPECT_THROW(pc.Run([&] {
    test_platform::Exec(pc, {.path = "C:\\MAKEDIR.COM"});
    after = true;
  }),
               emulated::UnemulatedCall);
  EXPECT_FALSE(after);
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x6200}).bx, psp);
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4800, .bx = 0xFFFF}).bx, largest);
  EXPECT_EQ(record.Executions().size(), 1u);

  // The machine goes on: the next run ends as runs do.
  EXPECT_TRUE(pc.Run([] { Call(pc::DosServicesVector, {.ax = 0x4C05}); }).ended);
}

// A hook whose own call is unemulated unwinds through its entry, which takes calls again after.
int hookCalls = 0;
bool HookThatMakesAFolder(pc::Regs&) {
  if (++hookCalls == 1) Call(pc::DosServicesVector, {.ax = 0x3900});
  return false;
}

TEST(UnemulatedCall, AHandlerEntryLeftByItStaysUsable) {
  emulated::Machine pc;
  hookCalls = 0;
  pc.memory().SetVector(
      pc::DosServicesVector,
      pc::BindHandlerEntry(3, &HookThatMakesAFolder, pc.memory().Vector(pc::DosServicesVector)));
  EXPECT_THROW(Call(pc::DosServicesVector, {.ax = 0x6200}), emulated::UnemulatedCall);
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x6200}).bx, pc.ProgramSegment());
  EXPECT_EQ(hookCalls, 2);
}

TEST(UnemulatedCall, AHostProgramEndsWithItsMessageAndStatus70) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  pc::Regs regs = {.ax = 0x3900};
  int status = emulated::ReportUnemulatedCall(
      "kelvorin-sim", emulated::UnemulatedCall(pc::DosServicesVector, regs), out);
  EXPECT_EQ(status, 70);
  EXPECT_EQ(status, emulated::UnemulatedCallExitStatus);
  std::rewind(out);
  char line[128] = {};
  size_t got = std::fread(line, 1, sizeof line - 1, out);
  std::fclose(out);
  EXPECT_EQ(std::string(line, got), "kelvorin-sim: INT 21h AX=3900h is not emulated\n");
}

}  // namespace
