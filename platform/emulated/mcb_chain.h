// DOS's chain of memory control blocks, from the first MCB to the one marked 'Z', as the memory
// functions (48h, 49h, 4Ah) and program execution work on it. Every operation first walks the
// whole chain and answers ChainDamaged when an MCB there is not one, as DOS does; free blocks next
// to each other are merged before a block is looked for, as DOS merges them lazily.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/emulated/dos.h"
#include "platform/emulated/dos_structures.h"

namespace emulated {

class Memory;

struct McbAnswer {
  DosError error = DosError::None;
  uint16_t segment = 0;     // the block, the paragraph after its MCB
  uint16_t paragraphs = 0;  // its size; on InsufficientMemory the largest size possible
};

class McbChain {
 public:
  explicit McbChain(Memory& memory) : memory_(memory) {}

  // The first free block large enough, cut to `paragraphs` for `owner`.
  McbAnswer Allocate(uint16_t paragraphs, uint16_t owner);
  DosError Free(uint16_t segment);
  // Shrinking gives the rest back as a free block; growing takes in a free block that follows.
  // A grow that does not fit leaves the block as large as it can be, as DOS leaves it.
  McbAnswer Resize(uint16_t segment, uint16_t paragraphs);
  // The size of the largest free block.
  McbAnswer Largest();
  // Frees every block of a program that has ended.
  void FreeOwnedBy(uint16_t owner);

  MemoryControlBlock At(uint16_t mcbSegment) const;
  void Set(uint16_t mcbSegment, const MemoryControlBlock& mcb);

 private:
  // The MCBs' segments in order, or nullopt when the chain does not walk to its end.
  std::optional<std::vector<uint16_t>> Walk() const;
  void MergeFreeNeighbours();
  // The chain with its free neighbours merged, or nullopt when it does not walk.
  std::optional<std::vector<uint16_t>> WalkMerged();
  // Cuts the block after `mcbSegment` to `paragraphs`, the rest becoming a free block.
  void Split(uint16_t mcbSegment, uint16_t paragraphs);
  // Walks the chain and answers whether `segment` is one of its blocks.
  DosError CheckBlock(uint16_t segment) const;

  Memory& memory_;
};

}  // namespace emulated
