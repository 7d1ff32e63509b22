/*
 * Keeps the allocation chain in guest memory itself: the object holds only a reference to Memory,
 * so each operation loads the headers it needs and stores its changes back. Allocate and Largest
 * enter through WalkMerged, Free and Resize through CheckBlock; both prove that the chain reaches
 * its end before MergeFreeNeighbours, which has no bound of its own, follows it. Callers deal in
 * block segments, one above the header's segment, and the methods convert between the two.
 */
#include "platform/emulated/mcb_chain.h"

#include <algorithm>

#include "platform/emulated/memory.h"
#include "platform/emulated/program_loader.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

// The size leaves out the header's own paragraph, hence the extra 1: a header at 1000h with 20h
// paragraphs is followed by one at 1021h.
uint16_t NextMcb(uint16_t mcbSegment, const MemoryControlBlock& mcb) {
  return uint16_t(mcbSegment + mcb.paragraphs + 1);
}

bool IsFree(const MemoryControlBlock& mcb) {
  return mcb.owner == pc::McbFreeOwner;
}

}  // namespace

MemoryControlBlock McbChain::At(uint16_t mcbSegment) const {
  return memory_.Load<MemoryControlBlock>(pc::MakeFar(mcbSegment, 0));
}

void McbChain::Set(uint16_t mcbSegment, const MemoryControlBlock& mcb) {
  memory_.Store(pc::MakeFar(mcbSegment, 0), mcb);
}

std::optional<std::vector<uint16_t>> McbChain::Walk() const {
  std::vector<uint16_t> chain;
  // Each step moves up by at least one paragraph, so the walk ends below the top of memory.
  uint32_t mcbSegment = FirstMcbSegment;
  // The counter is 32 bits wide so that a huge size cannot wrap: 9000h with FFFFh paragraphs steps
  // to 19000h and ends the loop, where 16 bits would land on 9000h again and never stop.
  while (mcbSegment < MemoryTopSegment) {
    MemoryControlBlock mcb = At(uint16_t(mcbSegment));
    if (mcb.type != pc::McbMember && mcb.type != pc::McbLast) return std::nullopt;
    chain.push_back(uint16_t(mcbSegment));
    if (mcb.type == pc::McbLast) return chain;
    mcbSegment += mcb.paragraphs + 1u;
  }
  return std::nullopt;
}

std::optional<std::vector<uint16_t>> McbChain::WalkMerged() {
  // The first walk proves that merging will come to an end. The second is needed because merging
  // swallows headers, so the first list could name segments that no longer hold one.
  if (!Walk()) return std::nullopt;
  MergeFreeNeighbours();
  return Walk();
}

DosError McbChain::CheckBlock(uint16_t segment) const {
  std::optional<std::vector<uint16_t>> chain = Walk();
  if (!chain) return DosError::ChainDamaged;
  // Segment 0 wraps to FFFFh here, which no walk can list, so it is answered as an invalid block.
  if (std::find(chain->begin(), chain->end(), uint16_t(segment - 1)) == chain->end()) {
    return DosError::InvalidBlock;
  }
  return DosError::None;
}

// Call it only after a successful walk: the loop stops at nothing but a header whose type is not
// McbMember.
void McbChain::MergeFreeNeighbours() {
  uint16_t mcbSegment = FirstMcbSegment;
  for (MemoryControlBlock mcb = At(mcbSegment); mcb.type == pc::McbMember;) {
    uint16_t next = NextMcb(mcbSegment, mcb);
    MemoryControlBlock following = At(next);
    if (IsFree(mcb) && IsFree(following)) {
      // The swallowed header becomes usable space too: free blocks of 10h and 20h paragraphs make
      // one of 31h. Taking over its type keeps the end mark when the second block was the last.
      mcb.paragraphs = uint16_t(mcb.paragraphs + following.paragraphs + 1);
      mcb.type = following.type;
      Set(mcbSegment, mcb);
      // Staying on the same header lets a run of three or more free blocks collapse into one.
      continue;
    }
    mcbSegment = next;
    mcb = following;
  }
}

// `paragraphs` must not exceed the block's size, or the size of the rest would wrap. Cutting 50h
// to 20h leaves 2Fh, as the new header takes one paragraph; cutting it to 4Fh leaves a block of
// size 0.
void McbChain::Split(uint16_t mcbSegment, uint16_t paragraphs) {
  MemoryControlBlock mcb = At(mcbSegment);
  // An exact fit has no paragraph to spare for a second header.
  if (mcb.paragraphs == paragraphs) return;
  MemoryControlBlock rest;
  // The rest now stands where the block ended, so it inherits the end mark if there was one.
  rest.type = mcb.type;
  rest.paragraphs = uint16_t(mcb.paragraphs - paragraphs - 1);
  mcb.type = pc::McbMember;
  mcb.paragraphs = paragraphs;
  Set(mcbSegment, mcb);
  // NextMcb must see the shortened size, which places the new header right behind the part that is
  // kept.
  Set(NextMcb(mcbSegment, mcb), rest);
}

McbAnswer McbChain::Allocate(uint16_t paragraphs, uint16_t owner) {
  std::optional<std::vector<uint16_t>> chain = WalkMerged();
  if (!chain) return {DosError::ChainDamaged};
  uint16_t largest = 0;
  for (uint16_t mcbSegment : *chain) {
    MemoryControlBlock mcb = At(mcbSegment);
    if (!IsFree(mcb)) continue;
    if (mcb.paragraphs >= paragraphs) {
      Split(mcbSegment, paragraphs);
      // Split may have rewritten this header, so it is loaded again; storing the old copy would
      // bring back the old size and type.
      mcb = At(mcbSegment);
      mcb.owner = owner;
      Set(mcbSegment, mcb);
      return {DosError::None, uint16_t(mcbSegment + 1), paragraphs};
    }
    if (mcb.paragraphs > largest) largest = mcb.paragraphs;
  }
  return {DosError::InsufficientMemory, 0, largest};
}

// Only the owner changes here; joining with free neighbours waits for the next Allocate, Resize or
// Largest.
DosError McbChain::Free(uint16_t segment) {
  DosError error = CheckBlock(segment);
  if (error != DosError::None) return error;
  MemoryControlBlock mcb = At(uint16_t(segment - 1));
  mcb.owner = pc::McbFreeOwner;
  Set(uint16_t(segment - 1), mcb);
  return DosError::None;
}

McbAnswer McbChain::Resize(uint16_t segment, uint16_t paragraphs) {
  DosError error = CheckBlock(segment);
  if (error != DosError::None) return {error};
  // After this at most one free block can follow the block, so a single look ahead is enough to
  // grow.
  MergeFreeNeighbours();
  uint16_t mcbSegment = uint16_t(segment - 1);
  MemoryControlBlock mcb = At(mcbSegment);
  if (paragraphs <= mcb.paragraphs) {
    Split(mcbSegment, paragraphs);
    MergeFreeNeighbours();  // the part given back joins a free block after it
    return {DosError::None, segment, paragraphs};
  }
  if (mcb.type == pc::McbMember) {
    MemoryControlBlock following = At(NextMcb(mcbSegment, mcb));
    if (IsFree(following)) {
      mcb.paragraphs = uint16_t(mcb.paragraphs + following.paragraphs + 1);
      mcb.type = following.type;
      Set(mcbSegment, mcb);
    }
  }
  // The enlarged header is already stored: a block of 10h followed by 8h free, asked for 30h,
  // stays at 19h and reports that size.
  if (paragraphs > mcb.paragraphs) return {DosError::InsufficientMemory, segment, mcb.paragraphs};
  Split(mcbSegment, paragraphs);
  return {DosError::None, segment, paragraphs};
}

McbAnswer McbChain::Largest() {
  std::optional<std::vector<uint16_t>> chain = WalkMerged();
  if (!chain) return {DosError::ChainDamaged};
  McbAnswer largest = {DosError::InsufficientMemory};
  for (uint16_t mcbSegment : *chain) {
    MemoryControlBlock mcb = At(mcbSegment);
    // The error doubles as "none found yet", so a first free block counts even at size 0. Among
    // equals the lowest one stays.
    bool larger = largest.error != DosError::None || mcb.paragraphs > largest.paragraphs;
    if (IsFree(mcb) && larger) largest = {DosError::None, uint16_t(mcbSegment + 1), mcb.paragraphs};
  }
  return largest;
}

void McbChain::FreeOwnedBy(uint16_t owner) {
  std::optional<std::vector<uint16_t>> chain = Walk();
  if (!chain) return;
  // Only owners change in this loop, so the segments listed by the walk stay valid throughout.
  for (uint16_t mcbSegment : *chain) {
    MemoryControlBlock mcb = At(mcbSegment);
    if (mcb.owner != owner) continue;
    mcb.owner = pc::McbFreeOwner;
    Set(mcbSegment, mcb);
  }
}

}  // namespace emulated
