// A PC for the tests that run children: a spy on INT 21h in front of DOS, put there before the
// run-time saves its vectors, so that it is the start-up INT 21h, the output hook's chain and
// whatever the launcher calls. It notes every call that reaches it and refuses a resize of the
// program's block when told to, as a DOS with a damaged chain would; told to, it answers a write
// to a file handle as DOS answers one that is not open, in place of the emulated DOS, which has
// no files and so does not emulate writes to them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/emulated/dos_structures.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "runtime/runtime.h"

namespace launcher_test {

constexpr uint8_t SpyEntry = 3;

// A PC where the shell's image has nowhere to go while a child runs (no XMS, no EMS, a drive
// that takes no file), so that Launch keeps it in memory, as the tests of that run need.
inline emulated::Profile WithoutSwapPlaces(emulated::Profile profile = {}) {
  profile.extendedMemoryKb = 0;
  profile.expandedMemoryPages = 0;
  profile.drive.readOnly = true;
  return profile;
}

class DosSpy {
 public:
  static inline std::vector<pc::Regs> calls;
  // The how-manieth resize of the program's block to refuse, from 1; 0 refuses none.
  static inline int refusedResize = 0;
  static inline uint16_t programSegment = 0;
  static inline bool refuseFileWrites = false;

  static bool Handler(pc::Regs& regs) {
    calls.push_back(regs);
    if (refuseFileWrites && regs.AH() == 0x40 && regs.bx > LastDeviceHandle) {
      regs.ax = InvalidHandle;
      regs.SetCarry(true);
      return true;
    }
    if (regs.AH() != 0x4A || regs.es != programSegment) return false;
    if (++resizes != refusedResize) return false;
    regs.ax = 8;
    regs.SetCarry(true);
    return true;
  }

  static void Reset(uint16_t program) {
    calls.clear();
    refusedResize = 0;
    refuseFileWrites = false;
    resizes = 0;
    programSegment = program;
  }

  // BX of every resize of the program's block, in order.
  static std::vector<uint16_t> ProgramResizes() {
    std::vector<uint16_t> sizes;
    for (const pc::Regs& call : calls) {
      if (call.AH() == 0x4A && call.es == programSegment) sizes.push_back(call.bx);
    }
    return sizes;
  }

 private:
  // Handles 0 to 4 are the devices that every process has open.
  static constexpr uint16_t LastDeviceHandle = 4;
  static constexpr uint16_t InvalidHandle = 6;
  static inline int resizes = 0;
};

class LaunchTest : public testing::Test {
 protected:
  explicit LaunchTest(emulated::Profile profile = {}) : pc(std::move(profile)) {
    DosSpy::Reset(pc.ProgramSegment());
    pc.memory().SetVector(pc::DosServicesVector,
                          pc::BindHandlerEntry(SpyEntry, &DosSpy::Handler,
                                               pc.memory().Vector(pc::DosServicesVector)));
    runtime::Start();
    block = ProgramBlock();
  }

  uint16_t ProgramBlock() const {
    return pc.memory().Word((pc.ProgramSegment() - 1u) * 16 + pc::McbParagraphs);
  }

  // Exactly `bytes` between the heap pointer and the heap end, and below them a free block that
  // holds the launcher's own buffers, so that taking those moves neither.
  void LeaveFree(uint32_t bytes) {
    void* hole = runtime::Allocate(1024);
    runtime::Allocate(8);
    runtime::Release(hole, 1024);
    runtime::SetHeapEnd(runtime::HeapPointer() + bytes);
  }

  void Register(const std::string& path, emulated::ProgramEntry entry) {
    pc.RegisterProgram(path, std::move(entry));
  }

  emulated::Machine pc;
  emulated::testing::ExecutionRecord record{pc};
  pc::FarPtr dosEntry = pc.memory().Vector(pc::DosServicesVector);  // DOS itself, behind the spy
  uint16_t block = 0;  // the program's block at start, in paragraphs
};

}  // namespace launcher_test
