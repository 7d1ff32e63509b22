// Function 2Bh sets the date: CX year, DH month, DL day. DOS refuses a date it cannot keep with
// AL = FFh; the emulated PC keeps no date, so it answers that refusal as DOS does, and a date DOS
// would set is not emulated. DESQview takes the impossible date CX = 4445h ("DE"), DX = 5351h
// ("SQ") with AL = 01h as its installation check and answers with its version.
#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint16_t DesqviewVersion = 0x021A;  // 2.26
constexpr uint8_t InvalidDate = 0xFF;
// The years DOS's calendar holds.
constexpr uint16_t FirstYear = 1980;
constexpr uint16_t LastYear = 2099;
constexpr uint8_t DaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(uint16_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool IsValidDate(uint16_t year, uint8_t month, uint8_t day) {
  if (year < FirstYear || year > LastYear || month < 1 || month > 12 || day < 1) return false;
  uint8_t days = DaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= days;
}

}  // namespace

void DosSetDate(Machine& machine, pc::Regs& regs) {
  bool desqviewCheck =
      regs.AL() == 0x01 && regs.cx == pc::DesqviewCheckCx && regs.dx == pc::DesqviewCheckDx;
  if (desqviewCheck && machine.profile().desqview) {
    regs.SetAL(0);
    regs.bx = DesqviewVersion;
    return;
  }
  if (IsValidDate(regs.cx, regs.DH(), regs.DL())) DosNotEmulated(regs);
  regs.SetAL(InvalidDate);
}

}  // namespace emulated
