/*
 * Answers the expanded memory calls, with the function in AH on entry and the error code there on
 * return. Each handle owns its pages as separate buffers, and mapping copies a page into the frame
 * in the PC's memory, where the program works on it. The copy goes back to its buffer when that
 * physical page is mapped again or unmapped, so until then the frame holds the current contents
 * and the buffer may be stale.
 */
#include "platform/emulated/expanded_memory.h"

#include <algorithm>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"

namespace emulated {

namespace {

constexpr uint8_t GetStatus = 0x40;
constexpr uint8_t GetPageFrame = 0x41;
constexpr uint8_t GetPageCounts = 0x42;
constexpr uint8_t AllocatePages = 0x43;
constexpr uint8_t MapPage = 0x44;
constexpr uint8_t DeallocatePages = 0x45;
constexpr uint8_t GetVersion = 0x46;
constexpr uint8_t EmsVersion = 0x40;
// Given as the logical page, it empties the physical page. It cannot clash with a real page: a
// handle has at most 65535, so the highest number is FFFEh.
constexpr uint16_t UnmapPage = 0xFFFF;

}  // namespace

// Handle 0 is taken from the start but has no pages, so Allocate never gives it out.
ExpandedMemory::ExpandedMemory(Memory& memory, uint16_t pages)
    : memory_(memory), pages_(pages), handles_(EmsHandleCount) {
  handles_[0].allocated = true;
}

void ExpandedMemory::Service(pc::Regs& regs) {
  EmsError error = EmsError::None;
  switch (regs.AH()) {
    case GetStatus:
      break;
    case GetPageFrame:
      regs.bx = EmsFrameSegment;
      break;
    case GetPageCounts:
      regs.bx = FreePages();
      regs.dx = pages_;
      break;
    case AllocatePages:
      error = Allocate(regs);
      break;
    case MapPage:
      error = Map(regs);
      break;
    case DeallocatePages:
      error = Deallocate(regs.dx);
      break;
    case GetVersion:
      regs.SetAL(EmsVersion);
      break;
    default:
      throw UnemulatedCall(pc::ExpandedMemoryVector, regs);
  }
  regs.SetAH(uint8_t(error));
}

// A mapped page is answered from the frame, since its buffer may be out of date. The span is empty
// for a bad handle or page, and should not be kept across a later map or deallocate call.
std::span<uint8_t> ExpandedMemory::Page(uint16_t handle, uint16_t logicalPage) {
  Handle* owner = Allocated(handle);
  if (owner == nullptr || logicalPage >= owner->pages.size()) return {};
  for (uint8_t physical = 0; physical < pc::EmsPhysicalPages; ++physical) {
    const std::optional<Mapping>& mapping = frame_[physical];
    if (mapping && mapping->handle == handle && mapping->logicalPage == logicalPage) {
      return {Frame(physical), pc::EmsPageBytes};
    }
  }
  return owner->pages[logicalPage];
}

uint16_t ExpandedMemory::FreePages() const {
  size_t used = 0;
  for (const Handle& handle : handles_)
    used += handle.pages.size();
  return uint16_t(pages_ - used);
}

ExpandedMemory::Handle* ExpandedMemory::Allocated(uint16_t handle) {
  if (handle >= handles_.size() || !handles_[handle].allocated) return nullptr;
  return &handles_[handle];
}

uint8_t* ExpandedMemory::Frame(uint8_t physicalPage) {
  return memory_.At(uint32_t(EmsFrameSegment) * 16 + uint32_t(physicalPage) * pc::EmsPageBytes);
}

// All checks come before any change, so a failure leaves DX and the handles alone. With 100 pages
// of which 30 are used, asking for 120 gives MoreThanThereAre, 80 gives MoreThanAreFree, and 70
// succeeds.
EmsError ExpandedMemory::Allocate(pc::Regs& regs) {
  uint16_t pages = regs.bx;
  if (pages == 0) return EmsError::ZeroPages;
  if (pages > pages_) return EmsError::MoreThanThereAre;
  if (pages > FreePages()) return EmsError::MoreThanAreFree;
  auto free = std::find_if(handles_.begin(), handles_.end(),
                           [](const Handle& handle) { return !handle.allocated; });
  if (free == handles_.end()) return EmsError::NoHandleFree;
  free->allocated = true;
  free->pages.assign(pages, PageBytes(pc::EmsPageBytes, 0));
  regs.dx = uint16_t(free - handles_.begin());
  return EmsError::None;
}

EmsError ExpandedMemory::Map(pc::Regs& regs) {
  uint8_t physical = regs.AL();
  uint16_t logical = regs.bx;
  Handle* owner = Allocated(regs.dx);
  if (owner == nullptr) return EmsError::BadHandle;
  if (physical >= pc::EmsPhysicalPages) return EmsError::BadPhysicalPage;
  if (logical != UnmapPage && logical >= owner->pages.size()) return EmsError::BadLogicalPage;
  // A page mapped at two places would be two separate copies here, and writes to one would not
  // show in the other, so that call is refused as unemulated. Mapping it again at the same place
  // is allowed.
  for (uint8_t other = 0; other < pc::EmsPhysicalPages; ++other) {
    const std::optional<Mapping>& mapping = frame_[other];
    bool there = mapping && mapping->handle == regs.dx && mapping->logicalPage == logical;
    if (there && other != physical) throw UnemulatedCall(pc::ExpandedMemoryVector, regs);
  }
  // The old page must be saved before the new one overwrites the frame.
  Unmap(physical);
  if (logical == UnmapPage) return EmsError::None;
  std::copy_n(owner->pages[logical].begin(), pc::EmsPageBytes, Frame(physical));
  frame_[physical] = Mapping{regs.dx, logical};
  return EmsError::None;
}

// Relies on every mapping naming a page that still exists, which Deallocate ensures by dropping a
// handle's mappings before its pages.
void ExpandedMemory::Unmap(uint8_t physicalPage) {
  std::optional<Mapping>& mapping = frame_[physicalPage];
  if (!mapping) return;
  PageBytes& page = handles_[mapping->handle].pages[mapping->logicalPage];
  std::copy_n(Frame(physicalPage), pc::EmsPageBytes, page.begin());
  mapping.reset();
}

EmsError ExpandedMemory::Deallocate(uint16_t handle) {
  Handle* owner = Allocated(handle);
  if (owner == nullptr) return EmsError::BadHandle;
  // Its pages leave the frame as they are: nothing is copied out to pages that are gone.
  for (std::optional<Mapping>& mapping : frame_) {
    if (mapping && mapping->handle == handle) mapping.reset();
  }
  owner->pages.clear();
  // The system's handle stays, without its pages, as LIM 4.0 keeps it.
  owner->allocated = handle == 0;
  return EmsError::None;
}

// Without expanded memory the call is thrown as unemulated, not answered with an error in AH.
void ExpandedMemoryService(Machine& machine, pc::Regs& regs) {
  if (machine.expandedMemory() == nullptr) {
    throw UnemulatedCall(pc::ExpandedMemoryVector, regs, pc::MakeFar(RomSegment, 0));
  }
  machine.expandedMemory()->Service(regs);
}

}  // namespace emulated
