// The expanded memory manager on INT 67h, found by the device name "EMMXXXX0" at offset 0Ah of
// the segment its vector points into, with the result in AH (0 success):
//   41h  -> BX the page frame's segment: four physical pages of 16 KB
//   43h  BX logical pages -> DX the handle
//   44h  AL the physical page, BX the logical page, DX the handle: mapped
//   45h  DX the handle: freed
// The image goes through physical page 0, a logical page at a time.
#include <cstdint>

#include "launcher/resident/image_swap.h"
#include "launcher/resident/swap_places.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

namespace {

constexpr uint16_t PageParagraphs = pc::EmsPageBytes / 16;

bool Call(pc::Regs& regs) {
  pc::Interrupt(pc::ExpandedMemoryVector, regs);
  return regs.AH() == 0;
}

bool ManagerPresent() {
  pc::FarPtr vector = pc::MakeFar(0, uint16_t(pc::ExpandedMemoryVector * 4));
  uint16_t segment = pc::PeekWord(vector + 2);
  for (uint8_t i = 0; i < pc::EmmDeviceNameBytes; ++i)
    if (pc::PeekByte(pc::MakeFar(segment, uint16_t(pc::EmmDeviceNameOffset + i))) !=
        uint8_t(pc::EmmDeviceName[i]))
      return false;
  return true;
}

bool MapPage(const ImageSwap& swap, uint16_t page) {
  pc::Regs regs;
  regs.ax = 0x4400;  // physical page 0
  regs.bx = page;
  regs.dx = swap.handle;
  return Call(regs);
}

// Copies the image into the pages, or the pages back into the image.
bool Copy(ImageSwap& swap, bool toPages) {
  for (uint16_t page = 0; uint32_t(page) * PageParagraphs < swap.paragraphs; ++page) {
    if (!MapPage(swap, page)) return false;
    uint16_t done = uint16_t(page * PageParagraphs);
    uint16_t paragraphs = uint16_t(swap.paragraphs - done);
    if (paragraphs > PageParagraphs) paragraphs = PageParagraphs;
    pc::FarPtr image = pc::MakeFar(uint16_t(swap.segment + done), 0);
    pc::FarPtr frame = pc::MakeFar(swap.pageFrame, 0);
    uint16_t bytes = uint16_t(paragraphs * 16);
    if (toPages) {
      pc::CopyFarToFar(image, frame, bytes);
    } else {
      pc::CopyFarToFar(frame, image, bytes);
    }
  }
  return true;
}

void Free(ImageSwap& swap) {
  pc::Regs regs;
  regs.ax = 0x4500;
  regs.dx = swap.handle;
  Call(regs);
}

// One register set for both calls: each reads only what is set for it.
bool Take(ImageSwap& swap) {
  if (!ManagerPresent()) return false;
  pc::Regs regs;
  regs.ax = 0x4100;
  if (!Call(regs)) return false;
  swap.pageFrame = regs.bx;
  regs.ax = 0x4300;
  regs.bx = uint16_t((swap.paragraphs + PageParagraphs - 1) / PageParagraphs);
  if (!Call(regs)) return false;
  swap.handle = regs.dx;
  return true;
}

}  // namespace

const SwapPlaceOperations ExpandedMemoryPlace = {&Take, &Copy, &Free};

}  // namespace launcher
