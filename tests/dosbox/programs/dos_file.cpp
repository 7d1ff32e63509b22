// INT 21h: 3Ch create (DS:DX name, CX attributes) -> AX handle; 40h write (BX handle, DS:DX,
// CX bytes); 3Eh close (BX handle). The carry reports a failure.
#include "tests/dosbox/programs/dos_file.h"

#include "platform/dos_calls.h"
#include "platform/pc_facts.h"
#include "text/cp866_literal.h"
#include "text/decimal.h"

namespace dos_test {

namespace {

using text::operator""_cp866;

constexpr uint8_t LineEnd[] = {'\r', '\n'};

}  // namespace

text::ShortString<80> Asciiz(text::TextView name) {
  text::ShortString<80> result = name;
  // The terminator takes one of the 80 places, which leaves 79 for the name.
  result.Append(0);
  return result;
}

DosFile::DosFile(text::TextView name) {
  text::ShortString<80> path = Asciiz(name);
  Create(pc::FarAddressOf(path.Data()));
}

DosFile::DosFile(pc::FarPtr asciizName) {
  Create(asciizName);
}

void DosFile::Create(pc::FarPtr at) {
  pc::Regs regs;
  regs.ax = 0x3C00;
  regs.ds = at.segment;
  regs.dx = at.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
  // After a failure AX is an error code, so handle_ stays 0: later writes do nothing and the
  // destructor closes nothing.
  if (!regs.Carry()) handle_ = regs.ax;
}

DosFile::~DosFile() {
  if (!IsOpen()) return;
  dos::CloseFile(handle_);
}

void DosFile::Write(pc::FarPtr from, uint16_t bytes) {
  if (!IsOpen() || bytes == 0) return;
  dos::WriteFile(handle_, from, bytes);
}

void DosFile::WriteLine(text::TextView s) {
  Write(s);
  Write(LineEnd, sizeof LineEnd);
}

void DosFile::WriteValue(text::TextView name, uint32_t value) {
  Write(name);
  Write(" "_cp866);
  WriteLine(text::Decimal(value));
}

}  // namespace dos_test
