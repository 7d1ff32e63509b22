/*
 * Routes each INT 21h call to the routine for its AH through a constant table, and gives those
 * routines their common ways to answer: a DOS error in the registers, or an exception for what is
 * not emulated.
 */
#include "platform/emulated/dos.h"

#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

struct DosFunction {
  uint8_t number = 0;
  ServiceRoutine routine = nullptr;
};

// Searched from the start by number, so the order is free, but each number should appear once: the
// first match wins.
constexpr DosFunction DosFunctions[] = {
    {0x06, &DosDirectConsole}, {0x19, &DosGetCurrentDrive}, {0x1A, &DosSetDta},
    {0x25, &DosSetVector},     {0x29, &DosParseFileName},   {0x2B, &DosSetDate},
    {0x2F, &DosGetDta},        {0x35, &DosGetVector},       {0x3C, &DosCreate},
    {0x3D, &DosOpen},          {0x3E, &DosClose},           {0x3F, &DosRead},
    {0x40, &DosWrite},         {0x41, &DosDelete},          {0x42, &DosSeek},
    {0x43, &DosAttributes},    {0x48, &DosAllocate},        {0x49, &DosFree},
    {0x4A, &DosResize},        {0x4B, &DosExecute},         {0x4C, &DosTerminate},
    {0x4D, &DosGetReturnCode}, {0x5A, &DosCreateUnique},    {0x5B, &DosCreateNew},
    {0x62, &DosGetPsp},
};

}  // namespace

void SetDosResult(pc::Regs& regs, DosError error) {
  // Carry is written both ways, so one left set by an earlier call cannot look like a failure. AX
  // is kept on success, since it may already hold a result such as a new file handle.
  regs.SetCarry(error != DosError::None);
  if (error != DosError::None) regs.ax = uint16_t(error);
}

void DosNotEmulated(const pc::Regs& regs, std::optional<SubFunction> sub) {
  throw UnemulatedCall(pc::DosServicesVector, regs, sub);
}

void DosService(Machine& machine, pc::Regs& regs) {
  for (const DosFunction& function : DosFunctions) {
    if (function.number == regs.AH()) {
      function.routine(machine, regs);
      return;
    }
  }
  DosNotEmulated(regs);
}

}  // namespace emulated
