// INT 21h's file functions as a program calls them, with its paths and data in its image area:
//   uint16_t file = test_platform::Create(pc, "C:\\TEMP\\A.TMP").ax;
//   test_platform::Write(pc, file, "bytes");
#pragma once

#include <cstdint>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace test_platform {

constexpr uint16_t FilePathOffset = 0x0000;  // 128 bytes
constexpr uint16_t FileDataOffset = 0x0100;

inline pc::Regs Dos(pc::Regs regs) {
  pc::Interrupt(pc::DosServicesVector, regs);
  return regs;
}

inline pc::FarPtr FileData(const emulated::Machine& pc) {
  return pc::MakeFar(pc.ImageSegment(), FileDataOffset);
}

// DS:DX the path, written into the image area, with AX and CX as given.
inline pc::Regs WithPath(const emulated::Machine& pc, uint16_t ax, const std::string& path,
                         uint16_t cx = 0) {
  pc::FarPtr at = pc::MakeFar(pc.ImageSegment(), FilePathOffset);
  for (size_t i = 0; i <= path.size(); ++i)
    pc::PokeByte(at + uint16_t(i), i < path.size() ? uint8_t(path[i]) : 0);
  return Dos({.ax = ax, .cx = cx, .dx = at.offset, .ds = at.segment});
}

inline pc::Regs Create(const emulated::Machine& pc, const std::string& path,
                       uint16_t attributes = 0) {
  return WithPath(pc, 0x3C00, path, attributes);
}
inline pc::Regs Open(const emulated::Machine& pc, const std::string& path, uint8_t access) {
  return WithPath(pc, uint16_t(0x3D00 | access), path);
}
inline pc::Regs Close(uint16_t file) {
  return Dos({.ax = 0x3E00, .bx = file});
}

inline pc::Regs Write(const emulated::Machine& pc, uint16_t file, const std::string& bytes) {
  pc::FarPtr at = FileData(pc);
  for (size_t i = 0; i < bytes.size(); ++i)
    pc::PokeByte(at + uint16_t(i), uint8_t(bytes[i]));
  return Dos(
      {.ax = 0x4000, .bx = file, .cx = uint16_t(bytes.size()), .dx = at.offset, .ds = at.segment});
}

// The bytes read, or the error as the registers answer it in `regs`.
inline std::string Read(const emulated::Machine& pc, uint16_t file, uint16_t bytes,
                        pc::Regs* regs = nullptr) {
  pc::FarPtr at = FileData(pc);
  pc::Regs answer = Dos({.ax = 0x3F00, .bx = file, .cx = bytes, .dx = at.offset, .ds = at.segment});
  if (regs != nullptr) *regs = answer;
  std::string text;
  for (uint16_t i = 0; !answer.Carry() && i < answer.ax; ++i)
    text += char(pc.memory().Byte(at + i));
  return text;
}

// The position reached, DX:AX.
inline uint32_t Seek(uint16_t file, uint8_t origin, int32_t by) {
  pc::Regs regs = Dos({.ax = uint16_t(0x4200 | origin),
                       .bx = file,
                       .cx = uint16_t(uint32_t(by) >> 16),
                       .dx = uint16_t(by)});
  return uint32_t(regs.dx) << 16 | regs.ax;
}

}  // namespace test_platform
