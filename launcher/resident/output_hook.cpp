#include "launcher/resident/output_hook.h"

#include <cstdint>

#include "launcher/resident/console_window.h"
#include "platform/pc.h"

namespace launcher {

pc::FarPtr ChainVector;

namespace {

constexpr uint8_t InputRequest = 0xFF;
constexpr uint8_t StringEnd = '$';
constexpr uint16_t StandardOutput = 1;
constexpr uint16_t StandardError = 2;
// The child's bytes are read a block at a time: one string move in place of a far read a byte.
// The block lies on the stack that the hook keeps while the scanner runs, so it is small.
constexpr uint16_t ChunkBytes = 64;
constexpr uint32_t SegmentBytes = 0x10000;

// `count` bytes from `at`, the offset wrapping inside the segment as DOS's own reads of the
// buffer would; a string stops before its "$".
void PutFar(pc::FarPtr at, uint32_t count, bool string) {
  uint8_t chunk[ChunkBytes];
  while (count > 0) {
    uint32_t bytes = SegmentBytes - at.offset;
    if (bytes > count) bytes = count;
    if (bytes > ChunkBytes) bytes = ChunkBytes;
    pc::CopyFromFar(at, chunk, uint16_t(bytes));
    uint16_t drawn = uint16_t(bytes);
    if (string) {
      for (drawn = 0; drawn < bytes && chunk[drawn] != StringEnd;)
        ++drawn;
    }
    PutConsoleText(chunk, drawn);
    if (drawn < bytes) return;
    at.offset = uint16_t(at.offset + bytes);
    count -= bytes;
  }
}

bool Handled(pc::Regs& regs) {
  switch (regs.AH()) {
    case 0x06:
      if (regs.DL() == InputRequest) return false;
      [[fallthrough]];
    case 0x02:
      PutConsoleChar(regs.DL());
      return true;
    case 0x09:
      PutFar(pc::MakeFar(regs.ds, regs.dx), SegmentBytes - regs.dx, true);
      return true;
    case 0x40:
      if (regs.bx != StandardOutput && regs.bx != StandardError) return false;
      PutFar(pc::MakeFar(regs.ds, regs.dx), regs.cx, false);
      regs.ax = regs.cx;
      return true;
    default:
      return false;
  }
}

}  // namespace

// The display's state is taken before the one switch on the function knows whether the call is
// output: for a call passed on that is a look at the BIOS data area and no more.
bool OutputHook(pc::Regs& regs) {
  BeginConsoleOutput();
  if (!Handled(regs)) return false;
  EndConsoleOutput();
  regs.SetCarry(false);
  regs.flags |= pc::InterruptFlag;
  return true;
}

pc::FarPtr BindOutputHook() {
  return pc::BindHandlerEntry(OutputHookEntry, OutputHook, ChainVector);
}

}  // namespace launcher
