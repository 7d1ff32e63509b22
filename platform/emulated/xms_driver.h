// The XMS driver over a block of emulated extended memory. INT 2Fh 4300h finds it (AL = 80h),
// 4310h gives its entry in ES:BX, and the program calls the entry far (pc::FarCall) with the
// function in AH:
//   00h  version -> AX 0300h (XMS 3.00), BX the driver's revision, DX 0: no HMA, since the
//        emulated memory wraps at 1 MB
//   08h  free memory -> AX the largest free block, DX all that is free, in KB; BL 00h, or A0h
//        with both 0 when nothing is free
//   09h  allocate DX KB -> DX the handle
//   0Ah  free the block of handle DX
//   0Bh  move: DS:SI the move structure (pc_facts.h, XmsMove...): an even length, then source
//        and destination, each a handle and a 32-bit offset in its block; handle 0 is
//        conventional memory, its offset a segment:offset
// AX answers 1, or 0 with the error in BL (XmsError). A block's memory is the host's, so the
// largest free block is all that is free. Any other function is not emulated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/pc.h"

namespace emulated {

class Machine;
class Memory;

enum class XmsError : uint8_t {
  None = 0x00,
  OutOfMemory = 0xA0,
  NoHandleFree = 0xA1,
  BadHandle = 0xA2,
  BadSourceHandle = 0xA3,
  BadSourceOffset = 0xA4,  // starting past the end of its block or of conventional memory
  BadDestinationHandle = 0xA5,
  BadDestinationOffset = 0xA6,
  BadLength = 0xA7,  // odd, or running past the end of a block or of conventional memory
};

// As HIMEM.SYS gives, by default.
constexpr uint16_t XmsHandleCount = 32;

class XmsDriver {
 public:
  explicit XmsDriver(uint16_t kilobytes) : kilobytes_(kilobytes) {}

  // A far call of the entry.
  void Call(Memory& memory, pc::Regs& regs);

  // The bytes of a handle's block, for a test to look at or to spoil; empty for no handle.
  std::span<uint8_t> Block(uint16_t handle);
  uint16_t FreeKb() const;

 private:
  // An extended memory block, as XMS calls them.
  struct Emb {
    bool allocated = false;
    std::vector<uint8_t> bytes;
  };

  XmsError Allocate(pc::Regs& regs);
  XmsError Free(uint16_t handle);
  XmsError Move(Memory& memory, pc::FarPtr structure);
  Emb* Allocated(uint16_t handle);

  uint16_t kilobytes_;
  Emb blocks_[XmsHandleCount];  // handle n is blocks_[n - 1]
};

// INT 2Fh AH=43h: the installation check and the entry; no answer at all without a driver, as
// DOS's own handler gives for a number that no resident program claims.
void XmsMultiplex(Machine& machine, pc::Regs& regs);
// The entry's code in the ROM (rom.h XmsEntryAddress).
void XmsEntry(Machine& machine, pc::Regs& regs);

}  // namespace emulated
