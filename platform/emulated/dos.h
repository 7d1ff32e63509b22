// The emulated DOS, INT 21h, by function groups: dos.cpp dispatches on AH to the group's file.
// A function that no group answers returns with the registers as they were.
#pragma once

#include "platform/pc.h"

namespace emulated {

class Machine;

// dos_vectors.cpp: 25h set vector AL to DS:DX, 35h get vector AL in ES:BX.
void DosSetVector(Machine& machine, pc::Regs& regs);
void DosGetVector(Machine& machine, pc::Regs& regs);

// dos_process.cpp: 4Ch end the program with exit code AL.
[[noreturn]] void DosTerminate(Machine& machine, pc::Regs& regs);

// dos_date_time.cpp: 2Bh set date, which a multitasker answers for its installation check.
void DosSetDate(Machine& machine, pc::Regs& regs);

}  // namespace emulated
