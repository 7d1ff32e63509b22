// Function 2Bh sets the date; the emulated PC keeps none, so a real request is refused with
// AL = FFh as an invalid date is. DESQview takes the impossible date CX = 4445h ("DE"),
// DX = 5351h ("SQ") with AL = 01h as its installation check and answers with its version.
#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint16_t DesqviewVersion = 0x021A;  // 2.26
constexpr uint8_t InvalidDate = 0xFF;

}  // namespace

void DosSetDate(Machine& machine, pc::Regs& regs) {
  bool desqviewCheck =
      regs.AL() == 0x01 && regs.cx == pc::DesqviewCheckCx && regs.dx == pc::DesqviewCheckDx;
  if (desqviewCheck && machine.profile().desqview) {
    regs.SetAL(0);
    regs.bx = DesqviewVersion;
    return;
  }
  regs.SetAL(InvalidDate);
}

}  // namespace emulated
