// The EMS driver (LIM EMS 4.0) over pages of emulated expanded memory, on INT 67h with the
// function in AH:
//   40h  status
//   41h  the page frame's segment -> BX
//   42h  page counts -> BX the pages not allocated, DX all pages
//   43h  allocate BX pages -> DX the handle
//   44h  map logical page BX of handle DX at physical page AL (0 to 3); BX FFFFh unmaps it
//   45h  deallocate handle DX with its pages
//   46h  version -> AL 40h (4.0)
// AH answers 00h or the error (EmsError). Any other function is not emulated. The driver is
// found by its device name at offset 0Ah of vector 67h's segment, the ROM's here (rom.cpp).
//
// The page frame is 64 KB of the PC's memory at E000h, four physical pages of 16 KB. Mapping a
// page copies the frame's page out to the logical page that was there and the new one in, so
// that what is written through the frame belongs to the logical page mapped there, as on a real
// board. A logical page mapped at two physical pages at once would not stay one page, so that
// mapping is not emulated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace emulated {

class Machine;
class Memory;

enum class EmsError : uint8_t {
  None = 0x00,
  BadHandle = 0x83,
  NoHandleFree = 0x85,
  MoreThanThereAre = 0x87,  // pages asked for
  MoreThanAreFree = 0x88,
  ZeroPages = 0x89,
  BadLogicalPage = 0x8A,  // not one of the handle's pages
  BadPhysicalPage = 0x8B,
};

// Upper memory that no adapter or ROM of these machines uses (the multitasker's shadow buffer
// lies at D000h).
constexpr uint16_t EmsFrameSegment = 0xE000;
// Handle 0 is the system's, there from the start with no pages; programs get 1 to 254.
constexpr uint16_t EmsHandleCount = 255;

class ExpandedMemory {
 public:
  ExpandedMemory(Memory& memory, uint16_t pages);

  void Service(pc::Regs& regs);

  // A logical page's bytes as the program left them (in the frame when it is mapped there), for
  // a test to look at or to spoil; empty for a page that is none.
  std::span<uint8_t> Page(uint16_t handle, uint16_t logicalPage);
  uint16_t FreePages() const;

 private:
  using PageBytes = std::vector<uint8_t>;
  struct Handle {
    bool allocated = false;
    std::vector<PageBytes> pages;
  };
  struct Mapping {
    uint16_t handle = 0;
    uint16_t logicalPage = 0;
  };

  EmsError Allocate(pc::Regs& regs);
  EmsError Map(pc::Regs& regs);
  EmsError Deallocate(uint16_t handle);
  Handle* Allocated(uint16_t handle);
  uint8_t* Frame(uint8_t physicalPage);
  void Unmap(uint8_t physicalPage);

  Memory& memory_;
  uint16_t pages_;
  std::vector<Handle> handles_;
  std::optional<Mapping> frame_[pc::EmsPhysicalPages];
};

// INT 67h, in the ROM.
void ExpandedMemoryService(Machine& machine, pc::Regs& regs);

}  // namespace emulated
