// The swap file, in the folder that the caller put into the path, open only while the image
// moves:
//   5Ah  CX 0 (a plain file), DS:DX the folder ending in "\" -> AX the handle, the name added
//   3Dh  AL 0 (read) or 1 (write), DS:DX the name -> AX the handle
//   40h  BX, CX bytes from DS:DX -> AX written;  3Fh the same, read
//   3Eh  BX: closed;  41h DS:DX: removed
// The carry is set on a refusal.
#include <cstdint>

#include "launcher/swap/image_swap.h"
#include "launcher/swap/swap_places.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

namespace {

// Whole paragraphs, so that each piece starts at offset 0 of a segment of its own.
constexpr uint16_t PieceParagraphs = 0x0800;  // 32 KB

bool Call(pc::Regs& regs, const ImageSwap& swap, uint16_t function) {
  pc::FarPtr path = pc::FarAddressOf(swap.path);
  regs.ax = function;
  regs.ds = path.segment;
  regs.dx = path.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
  return !regs.Carry();
}

void Close(uint16_t handle) {
  pc::Regs regs;
  regs.ax = 0x3E00;
  regs.bx = handle;
  pc::Interrupt(pc::DosServicesVector, regs);
}

// Writes (40h) or reads (3Fh) the whole image; false when DOS moves fewer bytes than asked,
// which for a write is a full disk.
bool Transfer(const ImageSwap& swap, uint16_t handle, uint16_t function) {
  for (uint16_t done = 0; done < swap.paragraphs;) {
    uint16_t paragraphs = uint16_t(swap.paragraphs - done);
    if (paragraphs > PieceParagraphs) paragraphs = PieceParagraphs;
    uint16_t bytes = uint16_t(paragraphs * 16);
    pc::Regs regs;
    regs.ax = function;
    regs.bx = handle;
    regs.cx = bytes;
    regs.ds = uint16_t(swap.segment + done);
    regs.dx = 0;
    pc::Interrupt(pc::DosServicesVector, regs);
    if (regs.Carry() || regs.ax != bytes) return false;
    done = uint16_t(done + paragraphs);
  }
  return true;
}

void Remove(ImageSwap& swap) {
  pc::Regs regs;
  Call(regs, swap, 0x4100);
}

// The file made empty and closed at once, so that each move opens it alike.
bool Take(ImageSwap& swap) {
  if (swap.path[0] == 0) return false;
  pc::Regs regs;
  regs.cx = 0;
  if (!Call(regs, swap, 0x5A00)) return false;
  Close(regs.ax);
  return true;
}

bool Move(ImageSwap& swap, bool toFile) {
  pc::Regs regs;
  if (!Call(regs, swap, toFile ? 0x3D01 : 0x3D00)) return false;
  uint16_t handle = regs.ax;
  bool moved = Transfer(swap, handle, toFile ? 0x4000 : 0x3F00);
  Close(handle);
  return moved;
}

}  // namespace

const SwapPlaceOperations FilePlace = {&Take, &Move, &Remove};

}  // namespace launcher
