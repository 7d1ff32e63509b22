// The DOS services (INT 21h) that the program asks for, each with its register contract written
// once, over pc::Interrupt. A refusal is the carry set, with DOS's error code in AX. Each call is
// always inlined, as the BIOS's are (bios_calls.h); the shared shape of the file calls, FileCall,
// is left to the compiler.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace dos {

// What a call that may be refused answers: AX, the value or DOS's error code.
struct Answer {
  bool ok = false;
  uint16_t value = 0;
};

// DOS's error codes that a caller tells apart.
constexpr uint16_t FileNotFound = 2;
constexpr uint16_t NoMoreFiles = 18;

// A file's attributes, as 4300h answers them and 4Eh looks for them.
constexpr uint8_t ReadOnlyAttribute = 0x01;
constexpr uint8_t HiddenAttribute = 0x02;
constexpr uint8_t SystemAttribute = 0x04;
constexpr uint8_t FolderAttribute = 0x10;

constexpr uint16_t StandardOutput = 1;  // the handle that a program's console output goes to

// What a find call (4Eh, 4Fh) leaves in the disk transfer address.
struct [[gnu::packed]] FoundEntry {
  uint8_t reserved[21];  // DOS's own, for the next call
  uint8_t attributes;
  uint16_t time;
  uint16_t date;
  uint32_t bytes;
  char name[13];  // ASCIIZ, 8.3
};
static_assert(sizeof(FoundEntry) == 43);

// What 60h writes: a true name, at most this long with its zero.
constexpr uint8_t TrueNameBytes = 128;

[[gnu::always_inline]] inline Answer Call(pc::Regs& regs) {
  pc::Interrupt(pc::DosServicesVector, regs);
  return {!regs.Carry(), regs.ax};
}

// The shape of the file calls: AX the function, BX the handle, CX a count or the attributes,
// DS:DX a path or a buffer.
inline Answer FileCall(uint16_t function, uint16_t bx, uint16_t cx, pc::FarPtr at) {
  pc::Regs regs{.ax = function, .bx = bx, .cx = cx, .dx = at.offset, .ds = at.segment};
  return Call(regs);
}

// 19h  -> AL the current drive, 0 for A:.
[[gnu::always_inline]] inline uint8_t CurrentDrive() {
  pc::Regs regs{.ax = 0x1900};
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs.AL();
}

// 1Ah  DS:DX the disk transfer address.
[[gnu::always_inline]] inline void SetDta(pc::FarPtr address) {
  pc::Regs regs{.ax = 0x1A00, .dx = address.offset, .ds = address.segment};
  pc::Interrupt(pc::DosServicesVector, regs);
}

// 2Fh  -> ES:BX the disk transfer address.
[[gnu::always_inline]] inline pc::FarPtr GetDta() {
  pc::Regs regs{.ax = 0x2F00};
  pc::Interrupt(pc::DosServicesVector, regs);
  return pc::MakeFar(regs.es, regs.bx);
}

// 25h  AL the vector, DS:DX its new address.
[[gnu::always_inline]] inline void SetVector(uint8_t number, pc::FarPtr address) {
  pc::Regs regs{.ax = uint16_t(0x2500 | number), .dx = address.offset, .ds = address.segment};
  pc::Interrupt(pc::DosServicesVector, regs);
}

// 35h  AL the vector -> ES:BX its address.
[[gnu::always_inline]] inline pc::FarPtr GetVector(uint8_t number) {
  pc::Regs regs{.ax = uint16_t(0x3500 | number)};
  pc::Interrupt(pc::DosServicesVector, regs);
  return pc::MakeFar(regs.es, regs.bx);
}

// 29h  AL the parsing options, DS:SI the text, ES:DI a file control block to fill -> DS:SI just
// past the name parsed.
[[gnu::always_inline]] inline pc::FarPtr ParseFileName(pc::FarPtr text, pc::FarPtr fcb,
                                                       uint8_t options) {
  pc::Regs regs{.ax = uint16_t(0x2900 | options),
                .si = text.offset,
                .di = fcb.offset,
                .ds = text.segment,
                .es = fcb.segment};
  pc::Interrupt(pc::DosServicesVector, regs);
  return pc::MakeFar(regs.ds, regs.si);
}

// 2B01h  CX:DX "DESQ" -> AL FFh unless a DESQview answers (the date call's own refusal).
[[gnu::always_inline]] inline uint8_t DesqviewCheck() {
  pc::Regs regs{.ax = 0x2B01, .cx = pc::DesqviewCheckCx, .dx = pc::DesqviewCheckDx};
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs.AL();
}

// 3Dh  AL the access (0 read, 1 write, 2 both), DS:DX the ASCIIZ path -> AX the handle.
[[gnu::always_inline]] inline Answer OpenFile(pc::FarPtr path, uint8_t access) {
  return FileCall(uint16_t(0x3D00 | access), 0, 0, path);
}

// 3Eh  BX the handle, closed.
[[gnu::always_inline]] inline void CloseFile(uint16_t handle) {
  FileCall(0x3E00, handle, 0, {});
}

// 3Fh  BX the handle, CX bytes into DS:DX -> AX the bytes read.
[[gnu::always_inline]] inline Answer ReadFile(uint16_t handle, pc::FarPtr buffer, uint16_t bytes) {
  return FileCall(0x3F00, handle, bytes, buffer);
}

// 40h  BX the handle, CX bytes from DS:DX -> AX the bytes written.
[[gnu::always_inline]] inline Answer WriteFile(uint16_t handle, pc::FarPtr buffer, uint16_t bytes) {
  return FileCall(0x4000, handle, bytes, buffer);
}

// 41h  DS:DX the ASCIIZ path, removed.
[[gnu::always_inline]] inline bool DeleteFile(pc::FarPtr path) {
  return FileCall(0x4100, 0, 0, path).ok;
}

// 4300h  DS:DX the ASCIIZ path -> CX the attributes (AX DOS's error code on a refusal).
[[gnu::always_inline]] inline Answer GetAttributes(pc::FarPtr path) {
  pc::Regs regs{.ax = 0x4300, .dx = path.offset, .ds = path.segment};
  pc::Interrupt(pc::DosServicesVector, regs);
  return {!regs.Carry(), regs.Carry() ? regs.ax : regs.cx};
}

// 4400h  BX the handle -> DX its device information, bit 7 set for a device (a refusal is
// taken for a device: nothing to write a file into).
[[gnu::always_inline]] inline bool IsDevice(uint16_t handle) {
  pc::Regs regs{.ax = 0x4400, .bx = handle};
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs.Carry() || (regs.dx & 0x80) != 0;
}

// 4Ah  ES the block, BX the paragraphs -> BX, on a refusal, the largest size possible.
[[gnu::always_inline]] inline bool ResizeBlock(uint16_t segment, uint16_t& paragraphs) {
  pc::Regs regs{.ax = 0x4A00, .bx = paragraphs, .es = segment};
  pc::Interrupt(pc::DosServicesVector, regs);
  paragraphs = regs.bx;
  return !regs.Carry();
}

// 4B00h  DS:DX the ASCIIZ path, ES:BX the parameter block -> 0 when the program ran and ended,
// else DOS's error code (2 file not found, 8 not enough memory, ...).
[[gnu::always_inline]] inline uint16_t Execute(pc::FarPtr path, pc::FarPtr parameters) {
  pc::Regs regs{.ax = 0x4B00,
                .bx = parameters.offset,
                .dx = path.offset,
                .ds = path.segment,
                .es = parameters.segment};
  Answer answer = Call(regs);
  return answer.ok ? 0 : answer.value;
}

// 4Eh  CX the attributes looked for besides plain files, DS:DX the ASCIIZ pattern -> the first
// entry in the disk transfer address; 4Fh the next one. No more: the carry, AX 18 (or 2).
[[gnu::always_inline]] inline Answer FindFirst(pc::FarPtr pattern, uint16_t attributes) {
  return FileCall(0x4E00, 0, attributes, pattern);
}
[[gnu::always_inline]] inline Answer FindNext() {
  pc::Regs regs{.ax = 0x4F00};
  return Call(regs);
}

// 4Ch  AL the exit code: the program ends.
[[noreturn, gnu::always_inline]] inline void Exit(uint8_t code) {
  pc::Regs regs{.ax = uint16_t(0x4C00 | code)};
  pc::Interrupt(pc::DosServicesVector, regs);
  for (;;) {
  }
}

// 56h  DS:DX the ASCIIZ path, ES:DI its new name (the same drive).
[[gnu::always_inline]] inline bool RenameFile(pc::FarPtr from, pc::FarPtr to) {
  pc::Regs regs{
      .ax = 0x5600, .dx = from.offset, .di = to.offset, .ds = from.segment, .es = to.segment};
  return Call(regs).ok;
}

// 5Ah  CX the attributes (0 a plain file), DS:DX the folder ending in "\" -> AX the handle, the
// name that DOS made added to the folder.
[[gnu::always_inline]] inline Answer CreateUniqueFile(pc::FarPtr folder) {
  return FileCall(0x5A00, 0, 0, folder);
}

// 60h  DS:SI an ASCIIZ path, ES:DI TrueNameBytes -> there the path's true name ("C:\DEMO\A.COM"):
// drive, root, "." and ".." resolved, in capitals.
[[gnu::always_inline]] inline bool TrueName(pc::FarPtr path, pc::FarPtr into) {
  pc::Regs regs{
      .ax = 0x6000, .si = path.offset, .di = into.offset, .ds = path.segment, .es = into.segment};
  return Call(regs).ok;
}

}  // namespace dos
