// INT 21h 4B00h running programs registered on the drive: what the child finds (its PSP, tail,
// FCBs, environment, the current PSP and DTA), its exit code through 4Dh, its memory given back,
// paths matched as DOS resolves them, the refusals, a hook that sees the child's own calls, and
// the record of every execution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/dos_call_log.h"
#include "tests/platform/emulated/exec_request.h"
#include "tests/platform/emulated/guest_memory.h"
#include "tests/support/bios_calls.h"

namespace {

using test_platform::BytesAt;
using test_platform::Exec;
using test_platform::ExecRequest;
using test_support::Call;

// What the child finds when it starts.
struct ChildView {
  int runs = 0;
  uint16_t psp = 0;
  std::string prefix;  // its whole PSP
  std::string environment;
  uint16_t currentPsp = 0;  // 62h
  pc::FarPtr dta;           // 2Fh
  uint16_t pspBlockOwner = 0;
  uint16_t pspBlockParagraphs = 0;
  std::string pspBlockName;
  uint16_t environmentBlockOwner = 0;
};

// C:\CHILD.EXE: notes what it finds, then ends with `exitCode`.
void RegisterChild(emulated::Machine& pc, ChildView& view, uint8_t exitCode) {
  pc.RegisterProgram("C:\\CHILD.EXE", [&pc, &view, exitCode](uint16_t psp) {
    ++view.runs;
    view.psp = psp;
    view.prefix = BytesAt(pc, pc::MakeFar(psp, 0), 256);
    uint16_t environment = pc::PeekWord(pc::MakeFar(psp, 0x2C));
    view.environment = BytesAt(pc, pc::MakeFar(environment, 0), 64);
    view.currentPsp = Call(pc::DosServicesVector, {.ax = 0x6200}).bx;
    pc::Regs dta = Call(pc::DosServicesVector, {.ax = 0x2F00});
    view.dta = pc::MakeFar(dta.es, dta.bx);
    for (const test_platform::Block& block : test_platform::McbChain(pc)) {
      if (block.mcb + 1 == psp) {
        view.pspBlockOwner = block.owner;
        view.pspBlockParagraphs = block.paragraphs;
        view.pspBlockName = BytesAt(pc, pc::MakeFar(block.mcb, 8), 8);
      }
      if (block.mcb + 1 == environment) view.environmentBlockOwner = block.owner;
    }
    Call(pc::DosServicesVector, {.ax = uint16_t(0x4C00 | exitCode)});
  });
}

uint16_t LargestFree() {
  return Call(pc::DosServicesVector, {.ax = 0x4800, .bx = 0xFFFF}).bx;
}

TEST(DosExec, TheChildStartsWithItsOwnPspTailFcbsAndEnvironment) {
  emulated::Profile profile;
  profile.environment = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS"};
  emulated::Machine pc{profile};
  ChildView child;
  RegisterChild(pc, child, 7);
  uint16_t parent = pc.ProgramSegment();
  uint16_t largest = LargestFree();

  ExecRequest request = {.path = "C:\\CHILD.EXE", .tail = " A:REPORT.TXT B"};
  request.firstFcb = std::string("\x01REPORT  TXT\x05\x06\x07\x08", 16);
  request.secondFcb = std::string(
      "\x00"
      "B          \x00\x00\x00\x00",
      16);
  pc::Regs regs = Exec(pc, request);
  EXPECT_FALSE(regs.Carry());
  ASSERT_EQ(child.runs, 1);

  EXPECT_EQ(child.prefix.substr(0x00, 2), "\xCD\x20");
  EXPECT_EQ(child.prefix.substr(0x80, 17), "\x0F A:REPORT.TXT B\r");
  EXPECT_EQ(child.prefix.substr(0x5C, 16), request.firstFcb);
  EXPECT_EQ(child.prefix.substr(0x6C, 16), request.secondFcb);
  EXPECT_EQ(pc::PeekWord(pc::MakeFar(child.psp, 0x16)), parent);
  EXPECT_EQ(pc::PeekWord(pc::MakeFar(child.psp, 0x02)), child.psp + child.pspBlockParagraphs);
  std::string environment("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0\x01\0C:\\CHILD.EXE\0", 51);
  EXPECT_EQ(child.environment.substr(0, environment.size()), environment);

  // The child owns both its blocks and is the current process, its DTA in its own PSP.
  EXPECT_EQ(child.pspBlockOwner, child.psp);
  EXPECT_EQ(child.environmentBlockOwner, child.psp);
  EXPECT_EQ(child.pspBlockName, std::string("CHILD\0\0\0", 8));
  EXPECT_EQ(child.currentPsp, child.psp);
  EXPECT_EQ(child.dta, pc::MakeFar(child.psp, 0x80));
  // Its environment, 51 bytes in 4 paragraphs, came first; its PSP took the rest of the block.
  uint16_t childEnvironment = pc::PeekWord(pc::MakeFar(child.psp, 0x2C));
  EXPECT_EQ(child.psp, childEnvironment + 4 + 1);
  EXPECT_EQ(child.pspBlockParagraphs, largest - 4 - 1);

  // Back in the parent: its PSP current again, the exit code there once, the memory free.
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x6200}).bx, parent);
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4D00}).ax, 0x0007);
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4D00}).ax, 0x0000);
  EXPECT_EQ(LargestFree(), largest);
  // DOS leaves the DTA where the child had it; the caller puts its own back.
  pc::Regs dta = Call(pc::DosServicesVector, {.ax = 0x2F00});
  EXPECT_EQ(pc::MakeFar(dta.es, dta.bx), pc::MakeFar(child.psp, 0x80));
}

TEST(DosExec, AnEnvironmentGivenIsCopiedAndOneWithoutAnEndIsRefused) {
  emulated::Machine pc;
  ChildView child;
  RegisterChild(pc, child, 0);
  // In the program's heap, where it would build one.
  auto Given = uint16_t(pc.memory().LinearOf(pc::HeapMemory().begin) / 16);
  test_platform::PokeBytes(pc::MakeFar(Given, 0), std::string("A=1\0b=two\0\0", 12));
  EXPECT_FALSE(Exec(pc, {.path = "CHILD.EXE", .environment = Given}).Carry());
  std::string copied("A=1\0b=two\0\0\x01\0C:\\CHILD.EXE\0", 27);
  EXPECT_EQ(child.environment.substr(0, copied.size()), copied);

  // An empty environment: the path follows at once.
  test_platform::PokeBytes(pc::MakeFar(Given, 0), std::string(2, '\0'));
  EXPECT_FALSE(Exec(pc, {.path = "CHILD.EXE", .environment = Given}).Carry());
  EXPECT_EQ(child.environment.substr(0, 16), std::string("\0\x01\0C:\\CHILD.EXE\0", 16));

  test_platform::PokeBytes(pc::MakeFar(Given, 0), std::string(0x8000, 'X'));
  uint16_t largest = LargestFree();
  pc::Regs refused = Exec(pc, {.path = "CHILD.EXE", .environment = Given});
  EXPECT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 10);
  EXPECT_EQ(child.runs, 2);
  EXPECT_EQ(LargestFree(), largest);
}

TEST(DosExec, PathsMatchTheRegisteredFileWhateverTheirCaseDriveAndDirectory) {
  struct {
    const char* path;
    bool runs;
  } const cases[] = {
      {"C:\\CHILD.EXE", true},  {"child.exe", true},
      {"c:child.exe", true},    {"\\Child.Exe", true},
      {"C:/CHILD.EXE", true},   {"C:\\DOS\\CHILD.EXE", false},
      {"CHILD.COM", false},     {"CHILD", false},
      {"D:\\CHILD.EXE", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    emulated::Machine pc;
    ChildView child;
    RegisterChild(pc, child, 0);
    pc::Regs regs = Exec(pc, {.path = c.path});
    EXPECT_EQ(child.runs, c.runs ? 1 : 0);
    EXPECT_EQ(regs.Carry(), !c.runs);
    if (!c.runs) {
      EXPECT_EQ(regs.ax, 2);
    }
  }
}

TEST(DosExec, TooLittleFreeMemoryIsRefusedAndTakesNothing) {
  emulated::Machine pc;
  ChildView child;
  RegisterChild(pc, child, 0);
  // Leave 0xC0 paragraphs: room for the environment, not for a PSP and its program.
  ASSERT_FALSE(
      Call(pc::DosServicesVector, {.ax = 0x4800, .bx = uint16_t(LargestFree() - 0xC1)}).Carry());
  ASSERT_EQ(LargestFree(), 0xC0);
  pc::Regs refused = Exec(pc, {.path = "CHILD.EXE"});
  EXPECT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 8);
  EXPECT_EQ(child.runs, 0);
  EXPECT_EQ(LargestFree(), 0xC0);
}

TEST(DosExec, AHookOnInt21hSeesTheChildsCallsAndTheParentGoesOn) {
  emulated::Machine pc;
  pc.RegisterProgram("WRITER.COM", [](uint16_t) {
    Call(pc::DosServicesVector, {.ax = 0x0200, .dx = 'w'});
    Call(pc::DosServicesVector, {.ax = 0x4C03});
    ADD_FAILURE() << "4Ch returned to the child";
  });
  pc.RegisterProgram("QUIET.COM", [](uint16_t) {});
  emulated::RunResult result = pc.Run([&] {
    test_platform::DosCallLog log(pc);
    EXPECT_FALSE(Exec(pc, {.path = "WRITER.COM"}).Carry());
    EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4D00}).ax, 3);
    // A child that returns ends as through INT 20h, with exit code 0.
    EXPECT_FALSE(Exec(pc, {.path = "QUIET.COM"}).Carry());
    EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4D00}).ax, 0);
    EXPECT_EQ(log.Functions(), (std::vector<uint8_t>{0x4B, 0x02, 0x4C, 0x4D, 0x4B, 0x4D}));
    EXPECT_EQ(log.Output(), "w");
    Call(pc::DosServicesVector, {.ax = 0x4C09});  // the parent's own exit still ends the run
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 9);
}

TEST(DosExec, EveryExecutionReceivedIsRecordedAsGiven) {
  emulated::Machine pc;
  emulated::testing::ExecutionRecord record{pc};
  ChildView child;
  RegisterChild(pc, child, 0);
  Exec(pc, {.path = "child.exe", .tail = " /p X"});
  EXPECT_EQ(Exec(pc, {.path = "C:\\NOPE.EXE", .tail = ""}).ax, 2);
  // Another subfunction is not emulated, and no execution.
  EXPECT_THROW(Call(pc::DosServicesVector, {.ax = 0x4B03}), emulated::UnemulatedCall);

  const std::vector<emulated::testing::Execution>& executions = record.Executions();
  ASSERT_EQ(executions.size(), 2u);
  EXPECT_EQ(executions[0].path, "child.exe");
  EXPECT_EQ(executions[0].tail, " /p X");
  EXPECT_EQ(executions[1].path, "C:\\NOPE.EXE");
  EXPECT_EQ(executions[1].tail, "");
}

}  // namespace
