// INT 21h: the interrupt vectors of 25h and 35h in the table itself, the set-date call and the
// DESQview installation check on it, direct console input, the process's PSP and DTA, and the
// functions the emulated DOS does not have.
#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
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

// DOS refuses a date it cannot keep; one it would set is not emulated, since no date is kept.
enum class DateAnswer { Desqview, Refused, NotEmulated };

TEST(DosSetDate, TheMultitaskerCheckIsAnsweredOnlyUnderDesqview) {
  struct {
    const char* name;
    uint16_t ax, cx, dx;
    bool desqview;
    DateAnswer answer;
  } const cases[] = {
      {"the check under DESQview", 0x2B01, 0x4445, 0x5351, true, DateAnswer::Desqview},
      {"the check without it", 0x2B01, 0x4445, 0x5351, false, DateAnswer::Refused},
      {"another date under DESQview", 0x2B01, 0x07C9, 0x0101, true, DateAnswer::NotEmulated},
      {"half the signature", 0x2B01, 0x4445, 0x0000, true, DateAnswer::Refused},
      {"the signature with AL not 01h", 0x2B00, 0x4445, 0x5351, true, DateAnswer::Refused},
      // The calendar's edges: 1980 to 2099, the months' lengths, 29 February in leap years.
      {"1 January 1980", 0x2B00, 1980, 0x0101, false, DateAnswer::NotEmulated},
      {"31 December 2099", 0x2B00, 2099, 0x0C1F, false, DateAnswer::NotEmulated},
      {"a year before 1980", 0x2B00, 1979, 0x0C1F, false, DateAnswer::Refused},
      {"a year after 2099", 0x2B00, 2100, 0x0101, false, DateAnswer::Refused},
      {"month 0", 0x2B00, 1990, 0x0001, false, DateAnswer::Refused},
      {"month 13", 0x2B00, 1990, 0x0D01, false, DateAnswer::Refused},
      {"day 0", 0x2B00, 1990, 0x0100, false, DateAnswer::Refused},
      {"31 April", 0x2B00, 1990, 0x041F, false, DateAnswer::Refused},
      {"30 April", 0x2B00, 1990, 0x041E, false, DateAnswer::NotEmulated},
      {"29 February 1992", 0x2B00, 1992, 0x021D, false, DateAnswer::NotEmulated},
      {"29 February 1993", 0x2B00, 1993, 0x021D, false, DateAnswer::Refused},
      {"29 February 2000", 0x2B00, 2000, 0x021D, false, DateAnswer::NotEmulated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Profile profile;
    profile.desqview = c.desqview;
    emulated::Machine pc{profile};
    pc::Regs in = {.ax = c.ax, .bx = 0x1111, .cx = c.cx, .dx = c.dx};
    if (c.answer == DateAnswer::NotEmulated) {
      EXPECT_THROW(Call(pc::DosServicesVector, in), emulated::UnemulatedCall);
      continue;
    }
    pc::Regs regs = Call(pc::DosServicesVector, in);
    if (c.answer == DateAnswer::Desqview) {
      EXPECT_EQ(regs.AL(), 0x00);
      EXPECT_EQ(regs.bx, 0x021A);  // version 2.26
    } else {
      EXPECT_EQ(regs.AL(), 0xFF);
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

// 06h with DL FFh takes a waiting key without waiting; an extended key comes in two calls.
TEST(DosDirectConsole, InputTakesAWaitingKeyWithoutWaiting) {
  emulated::Machine pc;
  auto input = [] {
    return Call(pc::DosServicesVector, {.ax = 0x0600, .bx = 0x1111, .dx = 0x00FF});
  };
  pc::Regs none = input();
  EXPECT_TRUE(none.flags & pc::ZeroFlag);
  EXPECT_EQ(none.ax, 0x0600);
  EXPECT_EQ(none.bx, 0x1111);

  pc.keyboard().Push('a', 0x1E);
  pc.keyboard().Push(0x00, 0x3B);  // F1
  pc.keyboard().Push('b', 0x30);
  for (uint8_t expected : {uint8_t('a'), uint8_t(0x00), uint8_t(0x3B), uint8_t('b')}) {
    pc::Regs key = input();
    EXPECT_FALSE(key.flags & pc::ZeroFlag) << int(expected);
    EXPECT_EQ(key.ax, 0x0600 | expected);
  }
  EXPECT_TRUE(input().flags & pc::ZeroFlag);
  EXPECT_TRUE(pc.keyboard().IsEmpty());

  // It looks at the keyboard as a poll does: the feeder gets its chance to type.
  pc.keyboard().SetFeeder([&] { return pc.keyboard().Push('z', 0x2C); });
  EXPECT_EQ(input().AL(), 'z');
}

// The console output functions among them: only the shell's hook answers those.
TEST(Dos, FunctionsItDoesNotHaveAreNotEmulated) {
  emulated::Machine pc;
  for (uint16_t ax : {0x0200, 0x0900, 0x0D00, 0x3000, 0x4000, 0x5400, 0xFF00}) {
    pc::Regs in = {.ax = ax, .bx = 0x0001, .cx = 0x2222, .dx = 0x3333, .ds = 0x4444, .es = 0x5555};
    EXPECT_THROW(Call(pc::DosServicesVector, in), emulated::UnemulatedCall) << std::hex << ax;
  }
}

}  // namespace
