// C:\COMMAND.COM on the emulated drive: "/C command" runs the named program with the rest as
// its tail, through INT 21h from inside the interpreter so that a hook sees every call; a
// program that is not there is reported through 09h; the interpreter shrinks itself first, ends
// with 4C00h and leaves the memory as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/dos_call_log.h"
#include "tests/platform/emulated/exec_request.h"
#include "tests/platform/emulated/guest_memory.h"
#include "tests/support/bios_calls.h"

namespace {

using test_platform::BytesAt;
using test_platform::Exec;
using test_support::Call;

// What a program run by the interpreter finds.
struct Started {
  std::string program;
  std::string tail;
  std::string firstFcb;
  std::string secondFcb;
  uint16_t parent = 0;
};

void Register(emulated::Machine& pc, const std::string& path, std::vector<Started>& runs,
              uint8_t exitCode = 0) {
  pc.RegisterProgram(path, [&pc, &runs, path, exitCode](uint16_t psp) {
    std::string prefix = BytesAt(pc, pc::MakeFar(psp, 0), 256);
    runs.push_back({path, prefix.substr(0x81, uint8_t(prefix[0x80])), prefix.substr(0x5C, 12),
                    prefix.substr(0x6C, 12), pc::PeekWord(pc::MakeFar(psp, 0x16))});
    Call(pc::DosServicesVector, {.ax = uint16_t(0x4C00 | exitCode)});
  });
}

pc::Regs RunInterpreter(const emulated::Machine& pc, const std::string& tail) {
  return Exec(pc, {.path = "C:\\COMMAND.COM", .tail = tail});
}

TEST(CommandInterpreter, RunsTheNamedProgramWithTheRestOfTheCommandAsItsTail) {
  struct {
    const char* command;
    const char* started;  // the program registered under this path
    const char* path;     // what the interpreter asked DOS to run
    const char* tail;
    bool comToo;  // PROG.COM on the drive beside PROG.EXE
  } const cases[] = {
      {"/C PROG.EXE ARG  X", "C:\\PROG.EXE", "PROG.EXE", " ARG X", true},
      {"/c prog arg", "C:\\PROG.EXE", "prog.EXE", " arg", false},
      {"  /C   PROG/X Y", "C:\\PROG.EXE", "PROG.EXE", "/X Y", false},
      {"/C PROG", "C:\\PROG.COM", "PROG.COM", "", true},  // .COM before .EXE
      {"/C C:\\PROG.EXE\tT", "C:\\PROG.EXE", "C:\\PROG.EXE", " T", true},
      // Every run of blanks closes up to one space.
      {"/C PROG.EXE   A  B  ", "C:\\PROG.EXE", "PROG.EXE", " A B", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    emulated::Machine pc;
    emulated::testing::ExecutionRecord record{pc};
    std::vector<Started> runs;
    Register(pc, "C:\\PROG.EXE", runs);
    if (c.comToo) Register(pc, "C:\\PROG.COM", runs);
    EXPECT_FALSE(RunInterpreter(pc, c.command).Carry());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, c.started);
    EXPECT_EQ(runs[0].tail, c.tail);
    const std::vector<emulated::testing::Execution>& executions = record.Executions();
    ASSERT_EQ(executions.size(), 2u);
    EXPECT_EQ(executions[0].path, "C:\\COMMAND.COM");
    EXPECT_EQ(executions[0].tail, c.command);
    EXPECT_EQ(executions[1].path, c.path);
    EXPECT_EQ(executions[1].tail, c.tail);
    EXPECT_NE(runs[0].parent, pc.ProgramSegment());  // the interpreter ran it
  }
}

TEST(CommandInterpreter, ShrinksItselfParsesTheFcbsAndEndsWith4C00) {
  emulated::Machine pc;
  std::vector<Started> runs;
  Register(pc, "C:\\MIRAVELT.EXE", runs, 5);
  uint16_t largest = Call(pc::DosServicesVector, {.ax = 0x4800, .bx = 0xFFFF}).bx;
  test_platform::DosCallLog log(pc);
  EXPECT_FALSE(RunInterpreter(pc, "/C MIRAVELT.EXE  C:  /pKELVORIN.RPT/f").Carry());

  EXPECT_EQ(log.Functions(), (std::vector<uint8_t>{0x4B, 0x4A, 0x29, 0x29, 0x4B, 0x4C, 0x4C}));
  EXPECT_EQ(log.calls()[1].bx, 0x0110);  // its PSP and a small image
  EXPECT_EQ(log.calls()[5].ax, 0x4C05);
  EXPECT_EQ(log.calls()[6].ax, 0x4C00);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].tail, " C: /pKELVORIN.RPT/f");
  EXPECT_EQ(runs[0].firstFcb, "\x03" + std::string(11, ' '));
  EXPECT_EQ(runs[0].secondFcb, '\0' + std::string(11, ' '));
  // The program's exit code does not come back through the interpreter.
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4D00}).ax, 0);
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x4800, .bx = 0xFFFF}).bx, largest);
}

TEST(CommandInterpreter, ReportsAProgramThatIsNotThere) {
  for (const char* command : {"/C NOPE.EXE C:", "/C NOPE", "/C README.TXT", "/C \\DOS\\PROG"}) {
    SCOPED_TRACE(command);
    emulated::Machine pc;
    emulated::testing::ExecutionRecord record{pc};
    std::vector<Started> runs;
    Register(pc, "C:\\PROG.EXE", runs);
    Register(pc, "C:\\README.TXT", runs);
    test_platform::DosCallLog log(pc);
    EXPECT_FALSE(RunInterpreter(pc, command).Carry());
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(log.Output(), "Bad command or file name\r\n");
    EXPECT_EQ(log.Functions(), (std::vector<uint8_t>{0x4B, 0x4A, 0x09, 0x4C}));
    EXPECT_EQ(record.Executions().size(), 1u);
  }
}

TEST(CommandInterpreter, WithoutACommandItEndsAtOnce) {
  for (const char* tail : {"", "/C", "/C   ", "PROG.EXE"}) {
    SCOPED_TRACE(tail);
    emulated::Machine pc;
    std::vector<Started> runs;
    Register(pc, "C:\\PROG.EXE", runs);
    test_platform::DosCallLog log(pc);
    EXPECT_FALSE(RunInterpreter(pc, tail).Carry());
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(log.Functions(), (std::vector<uint8_t>{0x4B, 0x4A, 0x4C}));
  }
}

}  // namespace
