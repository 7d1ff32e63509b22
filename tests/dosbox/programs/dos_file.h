// Files for the MS-DOS test programs, through INT 21h: what they find is written into the
// mounted folder, where the host reads it back.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "text/short_string.h"

namespace dos_test {

class DosFile {
 public:
  // Creates or truncates `name` (an ASCIIZ-less program string; the terminator is added).
  explicit DosFile(text::TextView name);
  // The same for an ASCIIZ name in the PC's memory, such as one in the heap: on the emulated PC
  // only that memory reaches DOS.
  explicit DosFile(pc::FarPtr asciizName);
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  bool IsOpen() const { return handle_ != 0; }
  void Write(pc::FarPtr from, uint16_t bytes);
  void Write(const void* from, uint16_t bytes) { Write(pc::FarAddressOf(from), bytes); }
  void Write(text::TextView s) { Write(s.data, s.length); }
  void WriteLine(text::TextView s);
  // "name value" and a line end, the value in decimal.
  void WriteValue(text::TextView name, uint32_t value);

 private:
  void Create(pc::FarPtr asciizName);

  uint16_t handle_ = 0;
};

// A program's string as an ASCIIZ name for DOS.
text::ShortString<80> Asciiz(text::TextView name);

}  // namespace dos_test
