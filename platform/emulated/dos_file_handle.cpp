// INT 21h, DOS's functions on the handles of open files (5 to 19, from 3Ch, 3Dh, 5Ah, 5Bh):
//   3Eh  close BX
//   3Fh  read CX bytes of BX into DS:DX -> AX the bytes read, fewer at the file's end
//   40h  write CX bytes from DS:DX into BX -> AX the bytes written, fewer when the drive fills;
//        CX 0 cuts the file at the position, or lengthens it to there
//   42h  move BX's position: AL 0 from the start, 1 from the position, 2 from the end, by the
//        32 bits CX:DX -> DX:AX the position; it may lie past the end, where reads find nothing
// Failing, the carry with AX = 1 an origin that is none, 5 access denied (a read of a handle open
// only for writing or the other way, a write on a read-only drive), 6 a handle that is none.
// Handles 0 to 4 are the standard devices, the console's and the printer's: DOS's functions on
// them are not emulated, and the shell's hook answers 40h on handles 1 and 2 while a child runs.
// The positions wrap at 4 GB, as DOS's 32-bit ones do.
#include <algorithm>
#include <cstdint>

#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/memory_drive.h"

namespace emulated {

namespace {

constexpr uint8_t ReadAccess = 0, WriteAccess = 1;
constexpr uint8_t FromStart = 0, FromPosition = 1, FromEnd = 2;

// The open file of handle BX, or nullptr for one that is none. A standard device's handle is
// not emulated.
OpenFile* HandleOf(Machine& machine, const pc::Regs& regs) {
  if (regs.bx < FirstFileHandle) DosNotEmulated(regs);
  if (regs.bx >= FileHandleCount) return nullptr;
  std::optional<OpenFile>& file = machine.dos().files[regs.bx];
  return file ? &*file : nullptr;
}

}  // namespace

void DosClose(Machine& machine, pc::Regs& regs) {
  if (HandleOf(machine, regs) == nullptr) return SetDosResult(regs, DosError::InvalidHandle);
  machine.dos().files[regs.bx].reset();
  SetDosResult(regs, DosError::None);
}

void DosRead(Machine& machine, pc::Regs& regs) {
  OpenFile* open = HandleOf(machine, regs);
  if (open == nullptr) return SetDosResult(regs, DosError::InvalidHandle);
  if (open->access == WriteAccess) return SetDosResult(regs, DosError::AccessDenied);
  const std::string& bytes = open->file->bytes;
  uint32_t count = open->position < bytes.size()
                       ? std::min<uint32_t>(regs.cx, uint32_t(bytes.size()) - open->position)
                       : 0;
  pc::FarPtr to = pc::MakeFar(regs.ds, regs.dx);
  for (uint32_t i = 0; i < count; ++i) {
    machine.memory().SetByte(to + uint16_t(i), uint8_t(bytes[open->position + i]));
  }
  if (count > 0 && machine.drive().faults().readsDiffer) {
    machine.memory().SetByte(to, uint8_t(bytes[open->position] + 1));
  }
  open->position += count;
  regs.ax = uint16_t(count);
  SetDosResult(regs, DosError::None);
}

void DosWrite(Machine& machine, pc::Regs& regs) {
  OpenFile* open = HandleOf(machine, regs);
  if (open == nullptr) return SetDosResult(regs, DosError::InvalidHandle);
  MemoryDrive& drive = machine.drive();
  if (open->access == ReadAccess || drive.faults().readOnly) {
    return SetDosResult(regs, DosError::AccessDenied);
  }
  DriveFile& file = *open->file;
  uint32_t size = uint32_t(file.bytes.size());
  if (regs.cx == 0) {
    drive.Resize(file, open->position);
    regs.ax = 0;
    return SetDosResult(regs, DosError::None);
  }
  uint64_t end = uint64_t(open->position) + regs.cx;
  uint32_t reached =
      end > size ? drive.Resize(file, uint32_t(std::min<uint64_t>(end, UINT32_MAX))) : size;
  uint32_t count =
      reached > open->position ? std::min<uint32_t>(regs.cx, reached - open->position) : 0;
  // Nothing fits past the end: the file stays as it was, without a gap up to the position.
  if (count == 0 && reached > size) drive.Resize(file, size);
  pc::FarPtr from = pc::MakeFar(regs.ds, regs.dx);
  for (uint32_t i = 0; i < count; ++i) {
    file.bytes[open->position + i] = char(machine.memory().Byte(from + uint16_t(i)));
  }
  open->position += count;
  regs.ax = uint16_t(count);
  SetDosResult(regs, DosError::None);
}

void DosSeek(Machine& machine, pc::Regs& regs) {
  OpenFile* open = HandleOf(machine, regs);
  if (open == nullptr) return SetDosResult(regs, DosError::InvalidHandle);
  uint32_t by = uint32_t(regs.cx) << 16 | regs.dx;
  uint32_t from = 0;
  switch (regs.AL()) {
    case FromStart:
      break;
    case FromPosition:
      from = open->position;
      break;
    case FromEnd:
      from = uint32_t(open->file->bytes.size());
      break;
    default:
      return SetDosResult(regs, DosError::InvalidFunction);
  }
  open->position = from + by;
  regs.dx = uint16_t(open->position >> 16);
  regs.ax = uint16_t(open->position);
  SetDosResult(regs, DosError::None);
}

}  // namespace emulated
