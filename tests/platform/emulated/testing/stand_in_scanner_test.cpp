// The stand-in scanner MIRAVELT.EXE: its bytes through each DOS output function as a hook sees
// them, a "$" among them ending a 09h string, more bytes than its block holds written in parts,
// the command tail it records, and the key it waits for.
#include "platform/emulated/testing/stand_in_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/dos_call_log.h"
#include "tests/platform/emulated/exec_request.h"
#include "tests/support/bios_calls.h"

namespace {

using emulated::testing::ScannerOutput;
using test_platform::Exec;
using test_support::Call;

TEST(StandInScanner, WritesItsBytesThroughTheChosenOutputFunction) {
  const std::string bytes = "OK\r\n\tA\x07";
  struct {
    ScannerOutput via;
    uint8_t function;
    size_t calls;
    uint16_t handle;
  } const cases[] = {
      {ScannerOutput::CharacterOutput, 0x02, bytes.size(), 0},
      {ScannerOutput::DirectConsole, 0x06, bytes.size(), 0},
      {ScannerOutput::String, 0x09, 1, 0},
      {ScannerOutput::StandardOutput, 0x40, 1, 1},
      {ScannerOutput::StandardError, 0x40, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.via));
    emulated::Machine pc;
    emulated::testing::InstallStandInScanner(pc, bytes, c.via);
    test_platform::DosCallLog log(pc);
    EXPECT_FALSE(Exec(pc, {.path = "C:\\MIRAVELT.EXE", .tail = " C:"}).Carry());
    std::vector<uint8_t> expected = {0x4B};
    expected.insert(expected.end(), c.calls, c.function);
    expected.push_back(0x4C);
    EXPECT_EQ(log.Functions(), expected);
    EXPECT_EQ(log.Output(), bytes);
    if (c.function == 0x40) {
      EXPECT_EQ(log.calls()[1].bx, c.handle);
    }
    EXPECT_EQ(log.calls().back().ax, 0x4C00);
  }
}

TEST(StandInScanner, ADollarAmongItsBytesEndsAStringAsDosWould) {
  emulated::Machine pc;
  emulated::testing::InstallStandInScanner(pc, "Found$ 2 files", ScannerOutput::String);
  test_platform::DosCallLog log(pc);
  Exec(pc, {.path = "MIRAVELT.EXE"});
  EXPECT_EQ(log.Output(), "Found");
}

TEST(StandInScanner, MoreBytesThanItsBlockHoldsGoOutInParts) {
  emulated::Machine pc;
  // Leave the scanner the smallest block DOS starts it in: 110h paragraphs after its
  // environment of 3 and that one's MCB. 100h of them after the PSP hold 4095 bytes and a "$".
  uint16_t largest = Call(pc::DosServicesVector, {.ax = 0x4800, .bx = 0xFFFF}).bx;
  ASSERT_FALSE(
      Call(pc::DosServicesVector, {.ax = 0x4800, .bx = uint16_t(largest - 0x115)}).Carry());
  std::string bytes;
  for (int i = 0; i < 10000; ++i)
    bytes += char('A' + i % 26);
  for (ScannerOutput via : {ScannerOutput::StandardOutput, ScannerOutput::String}) {
    SCOPED_TRACE(int(via));
    emulated::testing::InstallStandInScanner(pc, bytes, via);
    test_platform::DosCallLog log(pc);
    EXPECT_FALSE(Exec(pc, {.path = "MIRAVELT.EXE"}).Carry());
    ASSERT_EQ(log.calls().size(), 5u);
    EXPECT_EQ(log.calls()[1].text.size(), 4095u);
    EXPECT_EQ(log.calls()[2].text.size(), 4095u);
    EXPECT_EQ(log.calls()[3].text.size(), 10000u - 2 * 4095);
    EXPECT_EQ(log.Output(), bytes);
  }
}

TEST(StandInScanner, RecordsItsTailAndWaitsForAKeyWhenAsked) {
  emulated::Machine pc;
  emulated::testing::ExecutionRecord record{pc};
  emulated::testing::StandInScanner& scanner = emulated::testing::InstallStandInScanner(
      pc, "Scanning\r\n", ScannerOutput::StandardOutput, true);
  pc.keyboard().Push('x', 0x2D);
  test_platform::DosCallLog log(pc);
  std::string command = "/C MIRAVELT.EXE  C:  /pKELVORIN.RPT/f";
  EXPECT_FALSE(Exec(pc, {.path = "C:\\COMMAND.COM", .tail = command}).Carry());
  EXPECT_TRUE(pc.keyboard().IsEmpty());
  EXPECT_EQ(scanner.Tails(), std::vector<std::string>{" C: /pKELVORIN.RPT/f"});
  EXPECT_EQ(log.Output(), "Scanning\r\n");

  // With no key to come, the run ends while the scanner waits, after it has written.
  bool returned = false;
  emulated::RunResult result = pc.Run([&] {
    Exec(pc, {.path = "C:\\COMMAND.COM", .tail = command});
    returned = true;
  });
  EXPECT_FALSE(result.ended);
  EXPECT_FALSE(returned);
  EXPECT_EQ(scanner.Tails().size(), 2u);
  EXPECT_EQ(log.Output(), "Scanning\r\nScanning\r\n");
  EXPECT_EQ(record.Executions().size(), 4u);
}

}  // namespace
