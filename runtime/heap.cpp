// The heap keeps three things: the region's start, the offset of the heap pointer (the top of the
// highest block in use) and the heap end, plus a free list of the blocks given back below the
// heap pointer. Each free block holds its own list node in its first eight bytes: the offset of
// the next free block and its own size, both 32-bit offsets from the heap's start, so a node is
// the same size on every machine whatever a host pointer takes.
//
// Invariants: the list is in address order, no two free blocks touch (they are merged), and no
// free block touches the heap pointer (it is lowered over it instead).
#include "runtime/heap.h"

#include <cstdint>

#include "runtime/termination.h"

namespace runtime {

namespace {

constexpr uint32_t NoBlock = 0xFFFFFFFFu;

struct FreeNode {
  uint32_t next = NoBlock;
  uint32_t size = 0;
};
static_assert(sizeof(FreeNode) <= HeapGranularity, "a free block must hold its list node");

struct HeapState {
  uint8_t* base = nullptr;  // the heap's start, aligned to the granularity
  uint8_t* end = nullptr;   // the heap end
  uint32_t top = 0;         // offset of the heap pointer
  uint32_t firstFree = NoBlock;
};

HeapState heap;

FreeNode& NodeAt(uint32_t offset) {
  return *reinterpret_cast<FreeNode*>(heap.base + offset);
}

uint32_t TopBytes() {
  uint32_t endOffset = uint32_t(heap.end - heap.base);
  return endOffset > heap.top ? endOffset - heap.top : 0;
}

// First fit at the lowest address: the front of the first free block that is large enough.
void* TakeFromFreeList(uint32_t size) {
  uint32_t* link = &heap.firstFree;
  while (*link != NoBlock) {
    uint32_t offset = *link;
    FreeNode& node = NodeAt(offset);
    if (node.size >= size) {
      if (node.size == size) {
        *link = node.next;
      } else {
        uint32_t rest = offset + size;
        NodeAt(rest) = FreeNode{node.next, node.size - size};
        *link = rest;
      }
      return heap.base + offset;
    }
    link = &node.next;
  }
  return nullptr;
}

// The highest free block ends where a just-lowered heap pointer now stands: take it in too.
void AbsorbFreeBlockBelowTop() {
  uint32_t* link = &heap.firstFree;
  while (*link != NoBlock) {
    FreeNode& node = NodeAt(*link);
    if (node.next == NoBlock) {
      if (*link + node.size == heap.top) {
        heap.top = *link;
        *link = NoBlock;
      }
      return;
    }
    link = &node.next;
  }
}

void InsertFreeBlock(uint32_t offset, uint32_t size) {
  uint32_t previous = NoBlock;
  uint32_t next = heap.firstFree;
  while (next != NoBlock && next < offset) {
    previous = next;
    next = NodeAt(next).next;
  }
  if (next != NoBlock && offset + size == next) {
    size += NodeAt(next).size;
    next = NodeAt(next).next;
  }
  if (previous != NoBlock && previous + NodeAt(previous).size == offset) {
    NodeAt(previous) = FreeNode{next, NodeAt(previous).size + size};
    return;
  }
  NodeAt(offset) = FreeNode{next, size};
  if (previous == NoBlock) {
    heap.firstFree = offset;
  } else {
    NodeAt(previous).next = offset;
  }
}

}  // namespace

void StartHeap(pc::MemoryRegion region) {
  uintptr_t begin = reinterpret_cast<uintptr_t>(region.begin);
  uintptr_t aligned = (begin + HeapGranularity - 1) & ~uintptr_t(HeapGranularity - 1);
  heap = HeapState{};
  heap.base = region.begin + (aligned - begin);
  heap.end = region.end > heap.base ? region.end : heap.base;
}

void* Allocate(uint16_t bytes) {
  uint32_t size = BlockBytes(bytes);
  if (void* block = TakeFromFreeList(size)) return block;
  if (TopBytes() < size) RunError(HeapOverflow);
  void* block = heap.base + heap.top;
  heap.top += size;
  return block;
}

void Release(void* block, uint16_t bytes) {
  uint32_t offset = uint32_t(static_cast<uint8_t*>(block) - heap.base);
  uint32_t size = BlockBytes(bytes);
  if (offset + size == heap.top) {
    heap.top = offset;
    AbsorbFreeBlockBelowTop();
  } else {
    InsertFreeBlock(offset, size);
  }
}

// The top counts in whole granules: a block can take no more of it.
uint32_t LargestFreeBlock() {
  uint32_t largest = TopBytes() & ~uint32_t(HeapGranularity - 1);
  for (uint32_t at = heap.firstFree; at != NoBlock; at = NodeAt(at).next) {
    if (NodeAt(at).size > largest) largest = NodeAt(at).size;
  }
  return largest;
}

uint32_t FreeBytes() {
  uint32_t bytes = TopBytes();
  for (uint32_t at = heap.firstFree; at != NoBlock; at = NodeAt(at).next)
    bytes += NodeAt(at).size;
  return bytes;
}

uint8_t* HeapPointer() {
  return heap.base + heap.top;
}

uint8_t* HeapEnd() {
  return heap.end;
}

void SetHeapEnd(uint8_t* end) {
  heap.end = end;
}

}  // namespace runtime
