// INT 21h: the interrupt vectors of 25h and 35h in the table itself, the set-date call and the
// DESQview installation check on it, the process's PSP and DTA, and the functions the emulated
// DOS does not have.
#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

TEST(DosVectors, SetAndGetWorkOnTheInterruptTable) {
  emulated::Machine pc;
  Call(pc::DosServicesVector, {.ax = 0x2566, .dx = 0x1234, .ds = 0x5678});
  EXPECT_EQ(pc.memory().Word(0x66 * 4), 0x1234);
  EXPECT_EQ(pc.memory().Word(0x66 * 4 + 2), 0x5678);

  // Written straight into the table, as a program with its own pokes might.
  pc.memory().SetVector(0xF0, pc::MakeFar(0xC800, 0x0010));
  pc::Regs get = Call(pc::DosServicesVector, {.ax = 0x35F0, .bx = 0xFFFF, .es = 0xFFFF});
  EXPECT_EQ(get.es, 0xC800);
  EXPECT_EQ(get.bx, 0x0010);
  EXPECT_EQ(get.ax, 0x35F0);
  EXPECT_EQ(get.dx, 0);
}

TEST(DosSetDate, TheMultitaskerCheckIsAnsweredOnlyUnderDesqview) {
  struct {
    const char* name;
    uint16_t ax, cx, dx;
    bool desqview;
    bool answered;
  } const cases[] = {
      {"the check under DESQview", 0x2B01, 0x4445, 0x5351, true, true},
      {"the check without it", 0x2B01, 0x4445, 0x5351, false, false},
      {"another date under DESQview", 0x2B01, 0x07C9, 0x0101, true, false},
      {"half the signature", 0x2B01, 0x4445, 0x0000, true, false},
      {"the signature with AL not 01h", 0x2B00, 0x4445, 0x5351, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Profile profile;
    profile.desqview = c.desqview;
    emulated::Machine pc{profile};
    pc::Regs regs = Call(pc::DosServicesVector, {.ax = c.ax, .bx = 0x1111, .cx = c.cx, .dx = c.dx});
    if (c.answered) {
      EXPECT_EQ(regs.AL(), 0x00);
      EXPECT_EQ(regs.bx, 0x021A);  // version 2.26
    } else {
      EXPECT_EQ(regs.AL(), 0xFF);  // no date is kept, so every date is refused
      EXPECT_EQ(regs.bx, 0x1111);
    }
    EXPECT_EQ(regs.AH(), 0x2B);
    EXPECT_EQ(regs.cx, c.cx);
    EXPECT_EQ(regs.dx, c.dx);
  }
}

TEST(DosProcess, TheDtaStartsInThePspAndMovesWhereItIsSet) {
  emulated::Machine pc;
  uint16_t psp = pc.ProgramSegment();
  EXPECT_EQ(Call(pc::DosServicesVector, {.ax = 0x6200}).bx, psp);
  pc::Regs dta = Call(pc::DosServicesVector, {.ax = 0x2F00});
  EXPECT_EQ(pc::MakeFar(dta.es, dta.bx), pc::MakeFar(psp, 0x80));
  Call(pc::DosServicesVector, {.ax = 0x1A00, .dx = 0x5678, .ds = 0x1234});
  dta = Call(pc::DosServicesVector, {.ax = 0x2F00});
  EXPECT_EQ(pc::MakeFar(dta.es, dta.bx), pc::MakeFar(0x1234, 0x5678));
}

TEST(Dos, FunctionsItDoesNotHaveChangeNothing) {
  emulated::Machine pc;
  for (uint16_t ax : {0x0D00, 0x5400, 0xFF00}) {
    pc::Regs in = {.ax = ax, .bx = 0x1111, .cx = 0x2222, .dx = 0x3333, .ds = 0x4444, .es = 0x5555};
    EXPECT_TRUE(test_support::SameRegs(Call(pc::DosServicesVector, in), in)) << std::hex << ax;
  }
}

}  // namespace
