// What several DOS test programs read from the machine: the interrupt vectors that
// the run-time saves (and INT 21h), the BIOS tick count and the CPU's cycles, and the typical
// scanner output that the timing of a megabyte uses.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace dos_test {

// The vectors the run-time saves at start and must put back at its end; INT 21h among them.
constexpr uint8_t WatchedVectors[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};
constexpr uint8_t WatchedVectorCount = sizeof WatchedVectors;

inline uint32_t VectorAt(uint8_t number) {
  pc::FarPtr entry = pc::MakeFar(0, uint16_t(number * 4));
  return uint32_t(pc::PeekWord(entry + 2)) << 16 | pc::PeekWord(entry);
}

inline void ReadWatchedVectors(uint32_t (&vectors)[WatchedVectorCount]) {
  for (uint8_t i = 0; i < WatchedVectorCount; ++i)
    vectors[i] = VectorAt(WatchedVectors[i]);
}

inline uint8_t ChangedVectors(const uint32_t (&before)[WatchedVectorCount]) {
  uint8_t changed = 0;
  for (uint8_t i = 0; i < WatchedVectorCount; ++i)
    changed += VectorAt(WatchedVectors[i]) != before[i];
  return changed;
}

inline uint32_t BiosTicks() {
  constexpr pc::FarPtr count = pc::BiosDataArea + pc::BiosTickCount;
  return uint32_t(pc::PeekWord(count + 2)) << 16 | pc::PeekWord(count);
}

// DOSBox's RDTSC counts the emulated CPU's cycles, at fixed cycles the PC's own time (1,000,000
// a millisecond): a span to the cycle where the BIOS ticks give one to 55 ms. The tests set the
// two against each other.
inline uint64_t CpuCycles() {
  uint32_t low, high;
  asm volatile("rdtsc" : "=a"(low), "=d"(high));
  return uint64_t(high) << 32 | low;
}

// A span of the PC's time, in both clocks.
class TimedSpan {
 public:
  TimedSpan() : startTicks_(BiosTicks()), startCycles_(CpuCycles()) {}
  uint32_t Ticks() const { return BiosTicks() - startTicks_; }
  // The span's cycles / 1024: for a megabyte, its cycles a kilobyte.
  uint32_t KiloCycles() const { return uint32_t((CpuCycles() - startCycles_) >> 10); }

 private:
  uint32_t startTicks_;
  uint64_t startCycles_;
};

// A megabyte of scanner output: 4 KB of lines as a scanner writes them, 256 times.
constexpr uint16_t TypicalChunkBytes = 4096;
constexpr uint16_t TypicalChunks = 256;

inline void FillTypicalChunk(uint8_t (&chunk)[TypicalChunkBytes]) {
  static const char line[] = "C:\\WORK\\REPORT.DOC\tOk\r\n";
  for (uint16_t i = 0; i < TypicalChunkBytes; ++i)
    chunk[i] = uint8_t(line[i % (sizeof line - 1)]);
}

}  // namespace dos_test
