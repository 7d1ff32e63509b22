// The heap: one region that the loader hands over, blocks allocated and released by size, as a
// DOS language run-time keeps it. Free blocks are kept in a list inside themselves, in address
// order, merged with their neighbours; above the highest block in use lies the untouched top,
// from the heap pointer up to the heap end. The launcher lowers the heap end to the heap pointer
// while a child program runs in the memory given back to DOS, and puts it back afterwards.
//
// Every dynamic object of the program lives here and is placed with New<T>(); there is no other
// allocator.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "platform/pc.h"

namespace runtime {

// Block sizes are rounded up to this; blocks are aligned to it from the heap's start.
constexpr uint16_t HeapGranularity = 8;

void StartHeap(pc::MemoryRegion region);

// What a request of `bytes` takes from the heap: whole granules, at least one, so that every
// block has an address of its own and room for a list node when it is given back.
constexpr uint32_t BlockBytes(uint16_t bytes) {
  uint32_t size = (uint32_t(bytes) + HeapGranularity - 1) & ~uint32_t(HeapGranularity - 1);
  return size == 0 ? HeapGranularity : size;
}

// A block of `bytes`. When no free block is large enough the program ends with run-time error
// 203 (heap overflow); callers that must not end test LargestFreeBlock() first.
void* Allocate(uint16_t bytes);
// Gives back a block of Allocate(bytes); `bytes` must be the size it was allocated with.
void Release(void* block, uint16_t bytes);

uint32_t LargestFreeBlock();
uint32_t FreeBytes();  // all free memory: the free list and the top

uint8_t* HeapPointer();  // just above the highest block in use
uint8_t* HeapEnd();
void SetHeapEnd(uint8_t* end);

template <class T, class... Args>
T* New(Args&&... args) {
  return new (Allocate(sizeof(T))) T(std::forward<Args>(args)...);
}

template <class T>
void Delete(T* object) {
  object->~T();
  Release(object, sizeof(T));
}

}  // namespace runtime
