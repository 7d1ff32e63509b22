// The programs on the emulated PC's drive: C++ functions registered under a DOS path and run by
// INT 21h 4B00h. A program is entered with the segment of its PSP, as a DOS program finds it in
// DS and ES, and makes its DOS calls through the interrupt table (pc::Interrupt) as any program
// does, so that a hook the caller installed sees them. It ends through INT 21h 4Ch, or by
// returning, which ends it with exit code 0 as INT 20h would.
//
// Paths compare as DOS resolves them (dos_path.h), whatever their case: "child.exe",
// "C:CHILD.EXE", "\CHILD.EXE" and "c:/child.exe" all name C:\CHILD.EXE.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/dos_structures.h"
#include "platform/pc_facts.h"

namespace emulated {

using ProgramEntry = std::function<void(uint16_t pspSegment)>;

// A registered program's block holds its PSP and an image area for the data it hands to DOS,
// as a small .COM program's would; DOS refuses to start one in less.
constexpr uint16_t ChildImageParagraphs = 0x0100;
constexpr uint16_t ChildMinimumParagraphs = pc::PspParagraphs + ChildImageParagraphs;

struct RegisteredProgram {
  std::string path;  // fully qualified, upper case: what DOS puts after the environment
  ProgramEntry entry;
};

class ProgramRegistry {
 public:
  // Puts a program on the drive, in place of one with the same path.
  void Register(std::string_view path, ProgramEntry entry);
  const RegisteredProgram* Find(std::string_view path) const;

 private:
  std::vector<RegisteredProgram> programs_;
};

}  // namespace emulated
