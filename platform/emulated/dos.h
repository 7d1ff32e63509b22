// The emulated DOS, INT 21h, by function groups: dos.cpp dispatches on AH to the group's file.
// A function that no group answers, or a sub-function that its group lacks, throws
// UnemulatedCall (unemulated_call.h).
#pragma once

#include <cstdint>

#include "platform/emulated/unemulated_call.h"
#include "platform/pc.h"

namespace emulated {

class Machine;

// The error codes that the functions here answer in AX with the carry set.
enum class DosError : uint16_t {
  None = 0,
  InvalidFunction = 1,  // a sub-function that is none, such as a seek's origin
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  ChainDamaged = 7,  // a memory control block is destroyed
  InsufficientMemory = 8,
  InvalidBlock = 9,  // ES is not the segment of a memory block
  BadEnvironment = 10,
  InvalidAccess = 0x0C,  // an open's access code is none
  FileExists = 0x50,
};

// Answers a call as DOS does: the carry clear, or set with AX = the error.
void SetDosResult(pc::Regs& regs, DosError error);

// A function or sub-function that the emulated DOS lacks: throws UnemulatedCall for INT 21h.
[[noreturn]] void DosNotEmulated(const pc::Regs& regs, std::optional<SubFunction> sub = {});

// dos_console.cpp: 06h with DL FFh, direct console input; the output functions are the hook's.
void DosDirectConsole(Machine& machine, pc::Regs& regs);

// dos_vectors.cpp: 25h set vector AL to DS:DX, 35h get vector AL in ES:BX.
void DosSetVector(Machine& machine, pc::Regs& regs);
void DosGetVector(Machine& machine, pc::Regs& regs);

// dos_process.cpp: the process's own state. 1Ah set the DTA to DS:DX, 2Fh get it in ES:BX,
// 4Ch end the program with exit code AL, 4Dh get the return code of the last child, 62h get the
// current PSP in BX.
void DosSetDta(Machine& machine, pc::Regs& regs);
void DosGetDta(Machine& machine, pc::Regs& regs);
[[noreturn]] void DosTerminate(Machine& machine, pc::Regs& regs);
void DosGetReturnCode(Machine& machine, pc::Regs& regs);
void DosGetPsp(Machine& machine, pc::Regs& regs);

// dos_memory.cpp: 48h allocate, 49h free, 4Ah resize, on the chain of memory control blocks.
void DosAllocate(Machine& machine, pc::Regs& regs);
void DosFree(Machine& machine, pc::Regs& regs);
void DosResize(Machine& machine, pc::Regs& regs);

// dos_exec.cpp: 4B00h load and execute a program.
void DosExecute(Machine& machine, pc::Regs& regs);

// dos_file_name.cpp: 29h parse a file name into an FCB.
void DosParseFileName(Machine& machine, pc::Regs& regs);

// dos_date_time.cpp: 2Bh set date, which a multitasker answers for its installation check.
void DosSetDate(Machine& machine, pc::Regs& regs);

// dos_file.cpp: files on drive C: by name. 19h current drive, 3Ch create, 3Dh open, 41h delete,
// 43h 00h get attributes, 5Ah create unique, 5Bh create new.
void DosGetCurrentDrive(Machine& machine, pc::Regs& regs);
void DosCreate(Machine& machine, pc::Regs& regs);
void DosOpen(Machine& machine, pc::Regs& regs);
void DosDelete(Machine& machine, pc::Regs& regs);
void DosAttributes(Machine& machine, pc::Regs& regs);
void DosCreateUnique(Machine& machine, pc::Regs& regs);
void DosCreateNew(Machine& machine, pc::Regs& regs);

// dos_file_handle.cpp: the files' handles. 3Eh close, 3Fh read, 40h write, 42h seek.
void DosClose(Machine& machine, pc::Regs& regs);
void DosRead(Machine& machine, pc::Regs& regs);
void DosWrite(Machine& machine, pc::Regs& regs);
void DosSeek(Machine& machine, pc::Regs& regs);

}  // namespace emulated
