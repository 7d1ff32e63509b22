/*
 * Answers XMS calls in two stages: the multiplex interrupt tells a program that a driver is there
 * and where to call it, and the entry then passes each far call to the machine's driver object.
 * That object dispatches on AH and keeps one table of blocks, in which a handle is a slot number
 * plus one. Free memory is not stored but counted from the table, so allocating or freeing a block
 * changes it at once. Failures travel back as XmsError values and become register answers in one
 * place.
 */
#include "platform/emulated/xms_driver.h"

#include <cstddef>
#include <cstring>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t GetVersion = 0x00;
constexpr uint8_t QueryFree = 0x08;
constexpr uint8_t AllocateBlock = 0x09;
constexpr uint8_t FreeBlock = 0x0A;
constexpr uint8_t MoveBlock = 0x0B;
constexpr uint16_t XmsVersion = 0x0300;
constexpr uint16_t DriverRevision = 0x0300;
constexpr uint32_t KbBytes = 1024;

#pragma pack(push, 1)
// Packed because the double words follow single words: with natural alignment sourceOffset would
// move from byte 6 to byte 8, and Load would read the program's structure wrongly.
struct XmsMoveStructure {
  uint32_t length = 0;
  uint16_t sourceHandle = 0;
  uint32_t sourceOffset = 0;
  uint16_t destinationHandle = 0;
  uint32_t destinationOffset = 0;
};
#pragma pack(pop)

static_assert(sizeof(XmsMoveStructure) == pc::XmsMoveBytes);
static_assert(offsetof(XmsMoveStructure, length) == pc::XmsMoveLength);
static_assert(offsetof(XmsMoveStructure, sourceHandle) == pc::XmsMoveSourceHandle);
static_assert(offsetof(XmsMoveStructure, sourceOffset) == pc::XmsMoveSourceOffset);
static_assert(offsetof(XmsMoveStructure, destinationHandle) == pc::XmsMoveDestinationHandle);
static_assert(offsetof(XmsMoveStructure, destinationOffset) == pc::XmsMoveDestinationOffset);

// One end of a move, and the errors that name it.
struct MoveEnd {
  uint16_t handle = 0;
  uint32_t offset = 0;
  XmsError badHandle = XmsError::None;
  XmsError badOffset = XmsError::None;
};

}  // namespace

void XmsDriver::Call(Memory& memory, pc::Regs& regs) {
  XmsError error = XmsError::None;
  switch (regs.AH()) {
    case GetVersion:
      regs.ax = XmsVersion;
      regs.bx = DriverRevision;
      regs.dx = 0;
      return;
    case QueryFree:
      // Returns directly, as the version call does: AX carries an answer here, which the status
      // written after the switch would overwrite.
      regs.ax = regs.dx = FreeKb();
      regs.SetBL(uint8_t(regs.dx == 0 ? XmsError::OutOfMemory : XmsError::None));
      return;
    case AllocateBlock:
      error = Allocate(regs);
      break;
    case FreeBlock:
      error = Free(regs.dx);
      break;
    case MoveBlock:
      error = Move(memory, pc::MakeFar(regs.ds, regs.si));
      break;
    default:
      throw UnemulatedCall("XMS driver", regs);
  }
  regs.ax = uint16_t(error == XmsError::None);
  // BL is written on failure only, so a successful call leaves the caller's BX as it was.
  if (error != XmsError::None) regs.SetBL(uint8_t(error));
}

std::span<uint8_t> XmsDriver::Block(uint16_t handle) {
  Emb* block = Allocated(handle);
  return block == nullptr ? std::span<uint8_t>() : std::span<uint8_t>(block->bytes);
}

// Allocate grants no more than this result, so the sum cannot pass kilobytes_ and the subtraction
// cannot wrap. With 1024 KB and blocks of 64 and 100 KB it gives 860.
uint16_t XmsDriver::FreeKb() const {
  uint32_t used = 0;
  for (const Emb& block : blocks_)
    used += uint32_t(block.bytes.size() / KbBytes);
  return uint16_t(kilobytes_ - used);
}

XmsDriver::Emb* XmsDriver::Allocated(uint16_t handle) {
  if (handle == 0 || handle > XmsHandleCount || !blocks_[handle - 1].allocated) return nullptr;
  return &blocks_[handle - 1];
}

XmsError XmsDriver::Allocate(pc::Regs& regs) {
  // Memory is checked before handles, so OutOfMemory wins when both have run out. A request for 0
  // KB passes even with nothing free and takes up a handle.
  if (regs.dx > FreeKb()) return XmsError::OutOfMemory;
  for (uint16_t handle = 1; handle <= XmsHandleCount; ++handle) {
    Emb& block = blocks_[handle - 1];
    if (block.allocated) continue;
    block.allocated = true;
    block.bytes.assign(size_t(regs.dx) * KbBytes, 0);
    // DX held the size until here; the handle replaces it only once the block exists.
    regs.dx = handle;
    return XmsError::None;
  }
  return XmsError::NoHandleFree;
}

XmsError XmsDriver::Free(uint16_t handle) {
  Emb* block = Allocated(handle);
  if (block == nullptr) return XmsError::BadHandle;
  *block = {};
  return XmsError::None;
}

XmsError XmsDriver::Move(Memory& memory, pc::FarPtr at) {
  auto move = memory.Load<XmsMoveStructure>(at);
  if (move.length % 2 != 0) return XmsError::BadLength;
  const MoveEnd ends[] = {
      {move.sourceHandle, move.sourceOffset, XmsError::BadSourceHandle, XmsError::BadSourceOffset},
      {move.destinationHandle, move.destinationOffset, XmsError::BadDestinationHandle,
       XmsError::BadDestinationOffset},
  };
  uint8_t* bytes[2] = {};
  for (int i = 0; i < 2; ++i) {
    const MoveEnd& end = ends[i];
    // Conventional memory ends at 1 MB: the emulated PC has no HMA above it.
    uint8_t* base = memory.At(0);
    // For handle 0 the high word is the segment: B8000010h becomes B800:0010, linear B8010h.
    uint32_t offset = pc::Linear(pc::MakeFar(uint16_t(end.offset >> 16), uint16_t(end.offset)));
    uint32_t size = Memory::Size;
    if (end.handle != 0) {
      Emb* block = Allocated(end.handle);
      if (block == nullptr) return end.badHandle;
      base = block->bytes.data();
      offset = end.offset;
      size = uint32_t(block->bytes.size());
    }
    if (offset > size) return end.badOffset;
    // The check above keeps offset within size, so this difference cannot wrap, whereas offset +
    // length could. In a 1 KB block at offset 1000, a length of 24 fits and 26 is BadLength.
    if (move.length > size - offset) return XmsError::BadLength;
    bytes[i] = base + offset;
  }
  // A move within one block may overlap; it copies as memmove does.
  if (move.length != 0) std::memmove(bytes[1], bytes[0], move.length);
  return XmsError::None;
}

void XmsMultiplex(Machine& machine, pc::Regs& regs) {
  if (machine.xms() == nullptr) return;
  switch (regs.ax) {
    case pc::XmsInstallationCheck:
      regs.SetAL(pc::XmsInstalled);
      return;
    case pc::XmsEntryQuery:
      regs.es = XmsEntryAddress.segment;
      regs.bx = XmsEntryAddress.offset;
      return;
    default:
      throw UnemulatedCall(pc::MultiplexVector, regs);
  }
}

void XmsEntry(Machine& machine, pc::Regs& regs) {
  if (machine.xms() == nullptr) throw UnemulatedCall(XmsEntryAddress, regs);
  machine.xms()->Call(machine.memory(), regs);
}

}  // namespace emulated
