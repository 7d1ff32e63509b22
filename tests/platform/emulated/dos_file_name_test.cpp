// INT 21h 29h: file names parsed into an FCB from the texts that a command tail gives, with the
// leading separator skipped or not, wildcards, drives that exist and do not, and where the
// parse leaves DS:SI.
#include <gtest/gtest.h>

#include <string>

#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/exec_request.h"
#include "tests/platform/emulated/guest_memory.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

constexpr uint16_t TextOffset = 0x0100;
constexpr uint16_t FcbOffset = 0x0200;

TEST(DosParseFileName, FillsTheFcbAndMovesPastTheName) {
  struct {
    const char* text;
    uint8_t al;
    const char* fcb;  // drive digit, then the 11 characters of name and extension
    uint8_t answer;
    uint16_t parsed;  // characters consumed
  } const cases[] = {
      // The launcher's tail: "/" is no separator and ends a name at once.
      {"/C MIRAVELT.EXE  C:  /pKELVORIN.RPT/f", 0x01, "0           ", 0x00, 0},
      {" C:  /pKELVORIN.RPT/f", 0x01, "3           ", 0x00, 3},
      {"  /pKELVORIN.RPT/f", 0x01, "0           ", 0x00, 2},
      {"MIRAVELT.EXE  C:", 0x01, "0MIRAVELTEXE", 0x00, 12},
      {"kelvorin.rpt", 0x01, "0KELVORINRPT", 0x00, 12},
      {"verylongname.text x", 0x01, "0VERYLONGTEX", 0x00, 17},
      {"a:*.b?", 0x01, "1????????B? ", 0x01, 6},
      {"FILE*.*", 0x01, "0FILE???????", 0x01, 7},
      {"Q:REPORT", 0x01, "QREPORT     ", 0xFF, 8},
      {"\t;b:x", 0x01, "2X          ", 0x00, 5},
      {",,X", 0x01, "0           ", 0x00, 1},  // one separator only
      {";X", 0x00, "0           ", 0x00, 0},   // kept without bit 0
      {"NAME;REST", 0x01, "0NAME       ", 0x00, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    emulated::Machine pc;
    uint16_t image = pc.ImageSegment();
    test_platform::PokeBytes(pc::MakeFar(image, TextOffset), std::string(c.text) + '\0');
    test_platform::PokeBytes(pc::MakeFar(image, FcbOffset), std::string(16, '\x55'));
    pc::Regs regs = Call(pc::DosServicesVector, {.ax = uint16_t(0x2900 | c.al),
                                                 .si = TextOffset,
                                                 .di = FcbOffset,
                                                 .ds = image,
                                                 .es = image});
    std::string fcb = test_platform::BytesAt(pc, pc::MakeFar(image, FcbOffset), 16);
    // Drive 17 (Q:) is shown as its letter.
    char drive = fcb[0] < 10 ? char('0' + fcb[0]) : char('A' + fcb[0] - 1);
    EXPECT_EQ(drive + fcb.substr(1, 11), c.fcb);
    EXPECT_EQ(fcb.substr(12), std::string(4, '\x55'));  // the bytes after are left alone
    EXPECT_EQ(regs.AL(), c.answer);
    EXPECT_EQ(regs.si, TextOffset + c.parsed);
    EXPECT_EQ(regs.ds, image);
  }
}

}  // namespace
