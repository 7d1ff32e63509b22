// The detection, by the calls each generation of video BIOS answers:
//   INT 10h 1A00h  VGA, MCGA and later EGA BIOSes: AL 1Ah when supported, BL the active display
//   INT 10h 12h    BL=10h: EGA and VGA change BX; BH 0 colour mode, 1 monochrome mode
//   INT 11h        the equipment list; bits 4-5 of AL 3 = initial mode 80 x 25 monochrome
//   INT 10h 0Fh    AL the current video mode
//   INT 10h 1130h  BH=0: DL the last row on a BIOS that knows the font call, DL untouched else
#include "screen/display_info.h"

#include "platform/bios_calls.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"

namespace screen {

DisplayInfo* MainDisplay = nullptr;

namespace {

constexpr uint8_t CombinationSupported = 0x1A;
constexpr uint16_t EgaInformationRequest = 0x0010;

constexpr uint8_t TextColumns = 80;
constexpr uint8_t DefaultRows = 25;

// Display combination codes of INT 10h 1A00h and the kinds they give; any code not listed is
// taken for a CGA.
struct CombinationKind {
  uint8_t displayCode;
  uint8_t kind;
};

constexpr CombinationKind CombinationKinds[] = {
    {0x00, NoDisplay},         {0x01, MdaDisplay},      {0x04, EgaColourDisplay},
    {0x05, EgaMonoDisplay},    {0x07, VgaMonoDisplay},  {0x08, VgaColourDisplay},
    {0x0A, McgaColourDisplay}, {0x0B, McgaMonoDisplay}, {0x0C, McgaColourDisplay},
};

uint8_t KindOfDisplayCode(uint8_t displayCode) {
  for (const CombinationKind& entry : CombinationKinds) {
    if (entry.displayCode == displayCode) return entry.kind;
  }
  return CgaDisplay;
}

pc::Regs EgaInformation() {
  return bios::ReadEgaInformation(EgaInformationRequest);
}

uint8_t DetectAdapter() {
  pc::Regs regs = bios::ReadDisplayCombination();
  if (regs.AL() == CombinationSupported) return KindOfDisplayCode(regs.BL());

  if (EgaInformation().bx == EgaInformationRequest) {
    // No EGA BIOS: only the equipment switches tell a monochrome adapter from a colour one.
    bool monochrome = (bios::EquipmentList() & pc::EquipmentInitialVideoBits) ==
                      pc::EquipmentVideoMonochrome80x25;
    return monochrome ? MdaDisplay : CgaDisplay;
  }
  return EgaInformation().BH() == 0 ? EgaColourDisplay : EgaMonoDisplay;
}

// The rows that the console support found at start; BIOSes without the font call leave DL 0.
uint8_t DetectRows() {
  uint8_t lastRow = bios::ReadFontInformation().lastRow;
  return lastRow == 0 ? DefaultRows : uint8_t(lastRow + 1);
}

}  // namespace

DisplayInfo::DisplayInfo() {
  adapterKind_ = DetectAdapter();
  videoSegment_ =
      VideoMode() == pc::MonochromeTextMode ? pc::MonochromeVideoSegment : pc::ColourVideoSegment;
  columns_ = TextColumns;
  rows_ = DetectRows();
  cga_ = adapterKind_ == CgaDisplay;
  reserved_ = 0;
}

bool DisplayInfo::IsColour() const {
  constexpr uint16_t MonochromeKinds =
      1 << MdaDisplay | 1 << McgaMonoDisplay | 1 << EgaMonoDisplay | 1 << VgaMonoDisplay;
  if ((MonochromeKinds >> adapterKind_ & 1) != 0) return false;
  return VideoMode() != pc::GreyTextMode;
}

uint8_t DisplayInfo::VideoMode() const {
  return bios::ReadVideoState().mode;
}

void StartDisplayDetection() {
  MainDisplay = runtime::New<DisplayInfo>();
}

}  // namespace screen
