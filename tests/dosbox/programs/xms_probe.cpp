// The XMS probe: INT 2Fh 4300h, 4310h, and the driver's functions through pc::FarCall:
// 00h version, 08h free memory, 09h allocate, 0Ah free, 0Bh move. A function answers AX 1, or
// AX 0 with the error in BL; each *_error line is that error, 0 when the call succeeded.
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "tests/dosbox/programs/findings.h"
#include "tests/dosbox/programs/swap_probes.h"
#include "text/cp866_literal.h"

namespace dos_test {

namespace {

using text::operator""_cp866;

constexpr uint16_t BlockKb = 64;
constexpr uint32_t BlockBytes = uint32_t(BlockKb) * 1024;
constexpr uint16_t MovedBytes = 4096;
// A handle that no driver gives out: they count from 1, or are addresses of a small table.
constexpr uint16_t NoHandle = 0x7777;

// What the driver reads and writes, in the heap: the move structure and the bytes moved.
struct XmsProbeMemory {
  uint8_t move[pc::XmsMoveBytes];
  uint8_t out[MovedBytes];
  uint8_t back[MovedBytes];
};

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void PutDoubleWord(uint8_t* at, uint32_t value) {
  PutWord(at, uint16_t(value));
  PutWord(at + 2, uint16_t(value >> 16));
}

// The offset of a move's end in conventional memory (handle 0): segment:offset.
uint32_t Conventional(const uint8_t* bytes) {
  pc::FarPtr at = pc::FarAddressOf(bytes);
  return uint32_t(at.segment) << 16 | at.offset;
}

uint8_t ErrorOf(const pc::Regs& regs) {
  return regs.ax == 1 ? 0 : regs.BL();
}

pc::Regs Multiplex(uint16_t ax) {
  pc::Regs regs;
  regs.ax = ax;
  pc::Interrupt(pc::MultiplexVector, regs);
  return regs;
}

class XmsDriver {
 public:
  XmsDriver(pc::FarPtr entry, XmsProbeMemory& memory) : entry_(entry), memory_(memory) {}

  pc::Regs Call(pc::Regs regs) {
    pc::FarCall(entry_, regs);
    return regs;
  }
  uint16_t FreeKb() { return Call({.ax = 0x0800}).dx; }

  uint8_t Move(uint32_t length, uint16_t sourceHandle, uint32_t sourceOffset,
               uint16_t destinationHandle, uint32_t destinationOffset) {
    uint8_t* move = memory_.move;
    PutDoubleWord(move + pc::XmsMoveLength, length);
    PutWord(move + pc::XmsMoveSourceHandle, sourceHandle);
    PutDoubleWord(move + pc::XmsMoveSourceOffset, sourceOffset);
    PutWord(move + pc::XmsMoveDestinationHandle, destinationHandle);
    PutDoubleWord(move + pc::XmsMoveDestinationOffset, destinationOffset);
    pc::FarPtr at = pc::FarAddressOf(move);
    return ErrorOf(Call({.ax = 0x0B00, .si = at.offset, .ds = at.segment}));
  }

 private:
  pc::FarPtr entry_;
  XmsProbeMemory& memory_;
};

bool Same(const uint8_t* a, const uint8_t* b, uint16_t bytes) {
  for (uint16_t i = 0; i < bytes; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

void ProbeDriver(Findings& found, XmsProbeMemory& memory) {
  pc::Regs entry = Multiplex(pc::XmsEntryQuery);
  XmsDriver xms(pc::MakeFar(entry.es, entry.bx), memory);
  found.Add("version"_cp866, xms.Call({.ax = 0x0000}).ax);
  pc::Regs free = xms.Call({.ax = 0x0800});
  found.Add("free_kb"_cp866, free.dx);
  found.Add("largest_kb"_cp866, free.ax);

  pc::Regs allocated = xms.Call({.ax = 0x0900, .dx = BlockKb});
  found.Add("allocate_error"_cp866, ErrorOf(allocated));
  uint16_t handle = allocated.dx;
  found.Add("free_after_kb"_cp866, xms.FreeKb());

  for (uint16_t i = 0; i < MovedBytes; ++i) {
    memory.out[i] = uint8_t(i * 7 + 3);
    memory.back[i] = 0;
  }
  uint32_t out = Conventional(memory.out);
  uint32_t back = Conventional(memory.back);
  found.Add("move_out_error"_cp866, xms.Move(MovedBytes, 0, out, handle, 0x1000));
  found.Add("move_within_error"_cp866, xms.Move(MovedBytes, handle, 0x1000, handle, 0x9000));
  found.Add("move_back_error"_cp866, xms.Move(MovedBytes, handle, 0x9000, 0, back));
  found.Add("same"_cp866, Same(memory.out, memory.back, MovedBytes));

  found.Add("past_end_error"_cp866, xms.Move(2, 0, out, handle, BlockBytes + 2));
  found.Add("runs_past_error"_cp866, xms.Move(0x200, handle, BlockBytes - 0x100, 0, back));
  found.Add("bad_source_error"_cp866, xms.Move(2, NoHandle, 0, 0, back));
  found.Add("bad_destination_error"_cp866, xms.Move(2, 0, out, NoHandle, 0));
  found.Add("free_bad_handle_error"_cp866, ErrorOf(xms.Call({.ax = 0x0A00, .dx = NoHandle})));
  uint16_t tooMuch = uint16_t(xms.FreeKb() + 1);
  found.Add("too_large_error"_cp866, ErrorOf(xms.Call({.ax = 0x0900, .dx = tooMuch})));

  found.Add("free_error"_cp866, ErrorOf(xms.Call({.ax = 0x0A00, .dx = handle})));
  found.Add("free_again_error"_cp866, ErrorOf(xms.Call({.ax = 0x0A00, .dx = handle})));
  found.Add("free_end_kb"_cp866, xms.FreeKb());
}

}  // namespace

void ProbeXms() {
  Findings& found = *runtime::New<Findings>();
  bool present = Multiplex(pc::XmsInstallationCheck).AL() == pc::XmsInstalled;
  found.Add("xms"_cp866, present);
  if (present) {
    XmsProbeMemory& memory = *runtime::New<XmsProbeMemory>();
    ProbeDriver(found, memory);
    runtime::Delete(&memory);
  }
  found.Write("XMS.TXT"_cp866);
  runtime::Delete(&found);
}

}  // namespace dos_test
