#include "platform/emulated/rom.h"

#include "platform/emulated/expanded_memory.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/xms_driver.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

struct RomService {
  uint8_t vector = 0;
  uint16_t offset = 0;
  ServiceRoutine routine = nullptr;
};

struct RomRoutine {
  uint16_t offset = 0;
  ServiceRoutine routine = nullptr;
};

void KeyboardService(Machine& machine, pc::Regs& regs) {
  machine.keyboard().Service(regs);
}
void MouseService(Machine& machine, pc::Regs& regs) {
  machine.mouse().Service(regs);
}

constexpr RomService RomServices[] = {
    {pc::VideoBiosVector, 0xE010, &VideoService},
    {pc::EquipmentListVector, 0xE020, &EquipmentService},
    {pc::SystemServicesVector, 0xE030, &SystemService},
    {pc::KeyboardBiosVector, 0xE040, &KeyboardService},
    {pc::DosServicesVector, 0xE050, &DosService},
    {pc::MouseDriverVector, 0xE060, &MouseService},
    {pc::MultiplexVector, 0xE070, &MultiplexService},
    {pc::ExpandedMemoryVector, 0xE080, &ExpandedMemoryService},
};

// The routines that are called far rather than raised.
constexpr RomRoutine RomFarRoutines[] = {
    {XmsEntryAddress.offset, &XmsEntry},
};

// What a service's address holds: anything but an IRET, so that a check of the first byte (the
// mouse detection) finds code there. FBh is STI, as a service routine starts.
constexpr uint8_t ServiceEntryOpcode = 0xFB;

}  // namespace

void InstallRom(Memory& memory, const Profile& profile) {
  memory.SetByte(BareIretAddress, pc::IretOpcode);
  for (int n = 0; n < 256; ++n)
    memory.SetVector(uint8_t(n), BareIretAddress);
  for (const RomService& service : RomServices) {
    pc::FarPtr address = {service.offset, RomSegment};
    memory.SetByte(address, ServiceEntryOpcode);
    memory.SetVector(service.vector, address);
  }
  for (const RomRoutine& routine : RomFarRoutines)
    memory.SetByte(pc::MakeFar(RomSegment, routine.offset), ServiceEntryOpcode);
  if (profile.mouse == MouseDriver::None) memory.SetVector(pc::MouseDriverVector, {});
  if (profile.mouse == MouseDriver::BareIret)
    memory.SetVector(pc::MouseDriverVector, BareIretAddress);
  if (profile.expandedMemoryPages == 0) {
    memory.SetVector(pc::ExpandedMemoryVector, BareIretAddress);
  } else {
    for (uint16_t i = 0; i < pc::EmmDeviceNameBytes; ++i) {
      memory.SetByte(pc::MakeFar(RomSegment, uint16_t(pc::EmmDeviceNameOffset + i)),
                     uint8_t(pc::EmmDeviceName[i]));
    }
  }
}

namespace {

// Compared as linear addresses: the CPU would reach the same code through any segment:offset.
// Every routine lives in the ROM segment's last 64 KB: anything else is none of them at once.
template <typename Routines>
ServiceRoutine RoutineAt(pc::FarPtr address, const Routines& routines) {
  uint32_t linear = pc::Linear(address) & (Memory::Size - 1);
  constexpr uint32_t RomLinear = uint32_t(RomSegment) << 4;
  if (linear < RomLinear) return nullptr;
  for (const auto& routine : routines) {
    if (RomLinear + routine.offset == linear) return routine.routine;
  }
  return nullptr;
}

}  // namespace

ServiceRoutine ServiceAt(pc::FarPtr address) {
  return RoutineAt(address, RomServices);
}

ServiceRoutine FarRoutineAt(pc::FarPtr address) {
  return RoutineAt(address, RomFarRoutines);
}

}  // namespace emulated
