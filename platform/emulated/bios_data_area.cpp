#include "platform/emulated/bios_data_area.h"

#include "platform/emulated/display_adapter.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/profile.h"

namespace emulated {

namespace {

// Bits 4-5 of the equipment word: the initial video mode of the adapter switches. An EGA or
// later has a BIOS of its own and reports 0 there.
constexpr uint16_t EquipmentDiskette = 0x0001;
constexpr uint16_t EquipmentVideoColour80 = 0x0020;
constexpr uint16_t EquipmentVideoMonochrome = 0x0030;
// Bit 4 of 0040:0096: a 101/102-key keyboard, which machines of the EGA era and later have.
constexpr uint8_t KeyboardStatusEnhanced = 0x10;
constexpr uint16_t ConventionalMemoryKb = 640;
constexpr uint16_t ColourCrtcPort = 0x3D4;
constexpr uint16_t MonochromeCrtcPort = 0x3B4;
constexpr uint8_t MonochromeTextMode = 7;
constexpr uint16_t TextColumns = 80;

constexpr uint32_t ColourBufferLinear = 0xB8000;
constexpr uint32_t MonochromeBufferLinear = 0xB0000;
constexpr uint32_t VideoBufferBytes = 0x8000;
constexpr uint16_t BlankCell = 0x0720;  // space, light grey on black

uint16_t EquipmentVideoBits(Adapter adapter) {
  switch (adapter) {
    case Adapter::Cga:
      return EquipmentVideoColour80;
    case Adapter::Mda:
      return EquipmentVideoMonochrome;
    default:
      return 0;
  }
}

void ClearVideoBuffers(Memory& memory) {
  for (uint32_t at = 0; at < VideoBufferBytes; at += 2) {
    memory.SetWord(ColourBufferLinear + at, BlankCell);
    memory.SetWord(MonochromeBufferLinear + at, BlankCell);
  }
}

}  // namespace

void StartBiosDataArea(Memory& memory, const Profile& profile) {
  const DisplayAdapter& adapter = DisplayAdapterOf(profile.adapter);
  memory.SetBiosWord(BiosEquipment, EquipmentDiskette | EquipmentVideoBits(profile.adapter));
  memory.SetBiosWord(BiosMemorySizeKb, ConventionalMemoryKb);

  memory.SetBiosWord(BiosKeyBufferHead, BiosKeyBuffer);
  memory.SetBiosWord(BiosKeyBufferTail, BiosKeyBuffer);
  memory.SetBiosWord(BiosKeyBufferStart, BiosKeyBuffer);
  memory.SetBiosWord(BiosKeyBufferStop, BiosKeyBufferEnd);
  memory.SetBios(BiosKeyboardStatus, adapter.fontInformation ? KeyboardStatusEnhanced : 0);

  // Modes 0 and 1 report 40 columns; the emulated display itself keeps its 80-column layout in
  // every mode, since the program only asks for the mode and never draws in 40 columns.
  memory.SetBios(BiosVideoMode, profile.videoMode);
  memory.SetBiosWord(BiosColumns, profile.videoMode <= 1 ? 40 : TextColumns);
  // A page holds the whole display, rounded up to 256 bytes as the BIOS rounds it.
  memory.SetBiosWord(BiosPageBytes, uint16_t((TextColumns * 2u * profile.rows + 0xFF) & ~0xFFu));
  memory.SetBiosWord(BiosCursorShape, DefaultCursorShape(profile.videoMode));
  memory.SetBios(BiosActivePage, 0);
  memory.SetBiosWord(BiosCrtcPort,
                     profile.videoMode == MonochromeTextMode ? MonochromeCrtcPort : ColourCrtcPort);
  if (adapter.fontInformation) {
    memory.SetBios(BiosLastRow, uint8_t(profile.rows - 1));
    memory.SetBiosWord(BiosCharHeight, CharHeight(profile));
  }
  ClearVideoBuffers(memory);
}

}  // namespace emulated
