#include "platform/emulated/bios_data_area.h"

#include "platform/emulated/display_adapter.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/profile.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint16_t ConventionalMemoryKb = 640;
constexpr uint16_t TextColumns = 80;

constexpr uint32_t VideoBufferBytes = 0x8000;
constexpr uint16_t BlankCell = 0x0720;  // space, light grey on black

uint16_t EquipmentVideoBits(Adapter adapter) {
  switch (adapter) {
    case Adapter::Cga:
      return pc::EquipmentVideoColour80x25;
    case Adapter::Mda:
      return pc::EquipmentVideoMonochrome80x25;
    default:
      return 0;
  }
}

void ClearVideoBuffers(Memory& memory) {
  for (uint32_t at = 0; at < VideoBufferBytes; at += 2) {
    memory.SetWord(pc::Linear(pc::MakeFar(pc::ColourVideoSegment, 0)) + at, BlankCell);
    memory.SetWord(pc::Linear(pc::MakeFar(pc::MonochromeVideoSegment, 0)) + at, BlankCell);
  }
}

}  // namespace

void StartBiosDataArea(Memory& memory, const Profile& profile) {
  const DisplayAdapter& adapter = DisplayAdapterOf(profile.adapter);
  memory.SetBiosWord(pc::BiosEquipment,
                     pc::EquipmentDiskette | EquipmentVideoBits(profile.adapter));
  memory.SetBiosWord(pc::BiosMemorySizeKb, ConventionalMemoryKb);

  memory.SetBiosWord(pc::BiosKeyBufferHead, pc::BiosKeyBuffer);
  memory.SetBiosWord(pc::BiosKeyBufferTail, pc::BiosKeyBuffer);
  memory.SetBiosWord(pc::BiosKeyBufferStart, pc::BiosKeyBuffer);
  memory.SetBiosWord(pc::BiosKeyBufferStop, pc::BiosKeyBufferEnd);
  // A 101/102-key keyboard came with the machines of the EGA era and later.
  memory.SetBios(pc::BiosKeyboardStatus, adapter.fontInformation ? pc::KeyboardStatusEnhanced : 0);

  // Modes 0 and 1 report 40 columns; the emulated display itself keeps its 80-column layout in
  // every mode, since the program only asks for the mode and never draws in 40 columns.
  memory.SetBios(pc::BiosVideoMode, profile.videoMode);
  memory.SetBiosWord(pc::BiosColumns, profile.videoMode <= 1 ? 40 : TextColumns);
  // A page holds the whole display, rounded up to 256 bytes as the BIOS rounds it.
  memory.SetBiosWord(pc::BiosPageBytes,
                     uint16_t((TextColumns * 2u * profile.rows + 0xFF) & ~0xFFu));
  memory.SetBiosWord(pc::BiosCursorShape, DefaultCursorShape(profile.videoMode));
  memory.SetBios(pc::BiosActivePage, 0);
  memory.SetBiosWord(pc::BiosCrtcPort, profile.videoMode == pc::MonochromeTextMode
                                           ? pc::MonochromeCrtcPort
                                           : pc::ColourCrtcPort);
  if (adapter.fontInformation) {
    memory.SetBios(pc::BiosLastRow, uint8_t(profile.rows - 1));
    memory.SetBiosWord(pc::BiosCharHeight, CharHeight(profile));
  }
  ClearVideoBuffers(memory);
}

}  // namespace emulated
