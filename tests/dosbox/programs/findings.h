// The "name value" lines of a probe (as DosFile::WriteValue writes them), gathered in the PC's
// memory and written to their file at the end. A Findings object lives in the heap, so that on
// the emulated PC too its bytes are memory that DOS can be handed (pc::FarAddressOf).
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "text/short_string.h"

namespace dos_test {

class Findings {
 public:
  void Add(text::TextView name, uint32_t value);
  // The DOS error in AX when the call set the carry, else 0.
  void AddError(text::TextView name, const pc::Regs& regs);
  // Creates `fileName` and writes the lines into it.
  void Write(text::TextView fileName);

 private:
  static constexpr uint16_t TextBytes = 2048;
  static constexpr uint8_t NameBytes = 16;

  void Append(text::TextView part);

  uint16_t length_ = 0;
  uint8_t text_[TextBytes] = {};
  uint8_t fileName_[NameBytes] = {};
};

}  // namespace dos_test
