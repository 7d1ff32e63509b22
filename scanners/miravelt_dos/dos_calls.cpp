/*
 * Functions here load the registers of one DOS service, raise the interrupt and hand back what DOS
 * left in them. Services whose result is not in AX raise it themselves instead of going through
 * Call. Nothing is kept here between calls, but a search lives in the area given to SetDta: that
 * call comes first, then FindFirst, then FindNext until it fails.
 */
#include "scanners/miravelt_dos/dos_calls.h"

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace miravelt_dos::dos {

namespace {

Answer Call(pc::Regs& regs) {
  pc::Interrupt(pc::DosServicesVector, regs);
  return {!regs.Carry(), regs.ax};
}

// DS:DX at `data`.
Answer Call(uint16_t ax, const void* data, pc::Regs regs = {}) {
  // Only AX, DS and DX are overwritten, so what the caller put in BX, CX, ES or DI reaches DOS
  // with them.
  pc::FarPtr at = pc::FarAddressOf(data);
  regs.ax = ax;
  regs.ds = at.segment;
  regs.dx = at.offset;
  return Call(regs);
}

pc::Regs Handle(uint16_t handle, uint16_t bytes = 0) {
  pc::Regs regs;
  regs.bx = handle;
  regs.cx = bytes;
  return regs;
}

}  // namespace

Answer Open(const char* name) {
  return Call(0x3D00, name);
}

Answer Read(uint16_t handle, void* to, uint16_t bytes) {
  return Call(0x3F00, to, Handle(handle, bytes));
}

Answer Write(uint16_t handle, const void* from, uint16_t bytes) {
  // A full disk is no failure to DOS: the answer is ok with a smaller count, so callers compare
  // value with bytes.
  return Call(0x4000, from, Handle(handle, bytes));
}

void Close(uint16_t handle) {
  pc::Regs regs = Handle(handle);
  regs.ax = 0x3E00;
  Call(regs);
}

bool Delete(const char* name) {
  return Call(0x4100, name).ok;
}

bool Rename(const char* from, const char* to) {
  pc::FarPtr target = pc::FarAddressOf(to);
  pc::Regs regs;
  regs.es = target.segment;
  regs.di = target.offset;
  return Call(0x5600, from, regs).ok;
}

Answer CreateUnique(char* folder) {
  return Call(0x5A00, folder);
}

Answer Attributes(const char* name) {
  pc::FarPtr at = pc::FarAddressOf(name);
  pc::Regs regs;
  regs.ax = 0x4300;
  regs.ds = at.segment;
  regs.dx = at.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
  // The attributes come back in CX; Call answers AX and would lose them.
  return {!regs.Carry(), regs.Carry() ? regs.ax : regs.cx};
}

bool IsDevice(uint16_t handle) {
  pc::Regs regs = Handle(handle);
  regs.ax = 0x4400;
  pc::Interrupt(pc::DosServicesVector, regs);
  // A handle that DOS cannot describe counts as a device.
  return regs.Carry() || (regs.dx & 0x80) != 0;
}

void SetDta(FoundEntry* dta) {
  Call(0x1A00, dta);
}

Answer FindFirst(const char* pattern, uint16_t attributes) {
  pc::Regs regs;
  regs.cx = attributes;
  return Call(0x4E00, pattern, regs);
}

Answer FindNext() {
  pc::Regs regs;
  regs.ax = 0x4F00;
  return Call(regs);
}

bool TrueName(const char* name, char (&canonical)[TrueNameBytes]) {
  pc::FarPtr target = pc::FarAddressOf(canonical);
  pc::FarPtr source = pc::FarAddressOf(name);
  pc::Regs regs;
  regs.ax = 0x6000;
  regs.ds = source.segment;
  regs.si = source.offset;
  regs.es = target.segment;
  regs.di = target.offset;
  return Call(regs).ok;
}

uint8_t CurrentDrive() {
  pc::Regs regs;
  regs.ax = 0x1900;
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs.AL();
}

bool CurrentFolder(uint8_t drive, char (&folder)[CurrentFolderBytes]) {
  pc::FarPtr at = pc::FarAddressOf(folder);
  pc::Regs regs;
  regs.ax = 0x4700;
  // DOS takes 0 for the current drive and 1 for A:, so C:, which is 2 here, goes as 3.
  regs.dx = uint16_t(drive + 1);
  regs.ds = at.segment;
  regs.si = at.offset;
  return Call(regs).ok;
}

}  // namespace miravelt_dos::dos
