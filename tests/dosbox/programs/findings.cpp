/*
 * Gathers "name value" lines in a fixed buffer, dropping what goes past TextBytes, and writes them
 * to a DOS file in one call.
 */
#include "tests/dosbox/programs/findings.h"

#include "tests/dosbox/programs/dos_file.h"
#include "text/cp866_literal.h"
#include "text/decimal.h"

namespace dos_test {

using text::operator""_cp866;

namespace {

constexpr uint8_t LineEnd[] = {'\r', '\n'};

}  // namespace

void Findings::Append(text::TextView part) {
  for (uint8_t i = 0; i < part.length && length_ < TextBytes; ++i)
    text_[length_++] = part[i];
}

void Findings::Add(text::TextView name, uint32_t value) {
  Append(name);
  Append(" "_cp866);
  Append(text::Decimal(value));
  Append({LineEnd, sizeof LineEnd});
}

void Findings::AddError(text::TextView name, const pc::Regs& regs) {
  // AX counts as an error code only when the carry is set; otherwise 0 is recorded.
  Add(name, regs.Carry() ? regs.ax : 0);
}

void Findings::Write(text::TextView fileName) {
  uint8_t i = 0;
  // Stops one byte short of NameBytes to leave room for the terminator.
  for (; i < fileName.length && i + 1 < NameBytes; ++i)
    fileName_[i] = fileName[i];
  fileName_[i] = 0;
  DosFile file(pc::FarAddressOf(fileName_));
  file.Write(pc::FarAddressOf(text_), length_);
}

}  // namespace dos_test
