// The XMS driver: INT 2Fh 4300h answers AL = 80h when one is loaded, 4310h its entry in ES:BX,
// which is called far with the function in AH:
//   09h  DX kilobytes -> DX the handle
//   0Ah  DX the handle: freed
//   0Bh  DS:SI the move structure
// each answering AX = 1 on success, else AX = 0 and the error in BL.
#include <cstdint>

#include "launcher/resident/image_swap.h"
#include "launcher/resident/swap_places.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

namespace {

constexpr uint16_t ParagraphsPerKilobyte = 64;

bool CallDriver(const ImageSwap& swap, pc::Regs& regs) {
  pc::FarCall(swap.xmsEntry, regs);
  return regs.ax == 1;
}

// Conventional memory is handle 0, addressed by segment and offset.
bool Move(ImageSwap& swap, bool toExtendedMemory) {
  XmsMove& move = swap.move;
  uint32_t bytes = uint32_t(swap.paragraphs) * 16;
  move.lengthLow = uint16_t(bytes);
  move.lengthHigh = uint16_t(bytes >> 16);
  pc::FarPtr image = pc::MakeFar(swap.segment, 0);
  move.sourceHandle = toExtendedMemory ? 0 : swap.handle;
  move.sourceOffset = toExtendedMemory ? image : pc::FarPtr{};
  move.targetHandle = toExtendedMemory ? swap.handle : 0;
  move.targetOffset = toExtendedMemory ? pc::FarPtr{} : image;
  pc::FarPtr at = pc::FarAddressOf(&move);
  pc::Regs regs;
  regs.ax = 0x0B00;
  regs.ds = at.segment;
  regs.si = at.offset;
  return CallDriver(swap, regs);
}

void Free(ImageSwap& swap) {
  pc::Regs regs;
  regs.ax = 0x0A00;
  regs.dx = swap.handle;
  CallDriver(swap, regs);
}

// One register set for the three calls: each reads only what is set for it.
bool Take(ImageSwap& swap) {
  pc::Regs regs;
  regs.ax = pc::XmsInstallationCheck;
  pc::Interrupt(pc::MultiplexVector, regs);
  if (regs.AL() != pc::XmsInstalled) return false;
  regs.ax = pc::XmsEntryQuery;
  pc::Interrupt(pc::MultiplexVector, regs);
  swap.xmsEntry = pc::MakeFar(regs.es, regs.bx);
  regs.ax = 0x0900;
  regs.dx =
      uint16_t((uint32_t(swap.paragraphs) + ParagraphsPerKilobyte - 1) / ParagraphsPerKilobyte);
  if (!CallDriver(swap, regs)) return false;
  swap.handle = regs.dx;
  return true;
}

}  // namespace

const SwapPlaceOperations ExtendedMemoryPlace = {&Take, &Move, &Free};

}  // namespace launcher
