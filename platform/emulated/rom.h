// The ROM of the emulated PC: the BIOS, DOS and mouse driver services each live at an address of
// their own in segment F000h, and the interrupt table points at them as it would at real code.
// Interrupt dispatch looks the vector's address up here, so a vector that the program moves
// elsewhere and back finds the service again, and a hook that chains to the old vector reaches it.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace emulated {

class Machine;
class Memory;
struct Profile;

using ServiceRoutine = void (*)(Machine& machine, pc::Regs& regs);

constexpr uint16_t RomSegment = 0xF000;
// Where every vector without a service points: one IRET, as a BIOS keeps for unused vectors.
constexpr pc::FarPtr BareIretAddress = {0xFF53, RomSegment};
// The XMS driver's entry, which INT 2Fh 4310h gives; it is called far, not raised.
constexpr pc::FarPtr XmsEntryAddress = {0xE100, RomSegment};

// Writes the ROM and fills the interrupt table: a service's vector points at it, INT 33h as the
// profile's mouse driver says, INT 67h at the EMS driver when there is one, with its device name
// at F000:000A, every other vector at the bare IRET.
void InstallRom(Memory& memory, const Profile& profile);

// The service routine at `address`, or nullptr when none lives there.
ServiceRoutine ServiceAt(pc::FarPtr address);
// The routine that a far call of `address` enters, or nullptr when none lives there.
ServiceRoutine FarRoutineAt(pc::FarPtr address);

// The services, one function group per file.
void VideoService(Machine& machine, pc::Regs& regs);      // INT 10h, video_bios.cpp
void EquipmentService(Machine& machine, pc::Regs& regs);  // INT 11h, system_bios.cpp
void SystemService(Machine& machine, pc::Regs& regs);     // INT 15h, system_bios.cpp
void DosService(Machine& machine, pc::Regs& regs);        // INT 21h, dos.cpp
void MultiplexService(Machine& machine, pc::Regs& regs);  // INT 2Fh, multiplex.cpp

}  // namespace emulated
