// INT 10h, the video BIOS, for the text modes:
//   01h  cursor shape CH start line, CL end line (bit 5 of CH: cursor off)
//   02h  cursor position of page BH: DH row, DL column (0-based)
//   03h  page BH: DH, DL position; CH, CL shape
//   06h  scroll up AL lines (0: clear) in rows CH..DH, columns CL..DL, blank lines in attribute BH
//   09h  character AL in attribute BL, CX times from page BH's cursor, which stays
//   0Fh  AL mode, AH columns, BH active page
//   1130h BH=00h  (EGA, VGA, MCGA) CX character height, DL last row, ES:BP the INT 1Fh font
//   12h BL=10h    (EGA, VGA) BH 0 colour / 1 monochrome mode, BL memory, CH features, CL switches
//   1A00h         (VGA, MCGA, EGA with it) AL 1Ah, BL active display code, BH alternate (none)
//   FEh           (under DESQview) ES:DI the program's video shadow buffer
// An identification call that the adapter's BIOS lacks (or FEh without a multitasker) leaves the
// registers as they were, as that BIOS would; any other function or sub-function is not emulated
// and throws UnemulatedCall.
#include <cstring>

#include "platform/emulated/display_adapter.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t FontInformationAl = 0x30;
constexpr uint8_t FontOfInt1F = 0x00;
constexpr uint8_t EgaInformationBl = 0x10;
constexpr uint8_t ReadCombinationAl = 0x00;
constexpr uint8_t VideoPages = 8;
constexpr uint8_t BlankCharacter = ' ';
constexpr uint8_t EgaMemory256K = 3;
constexpr uint8_t SwitchesColourEnhanced = 0x09;
constexpr uint8_t SwitchesMonochrome = 0x0B;
constexpr uint8_t CombinationAnswered = 0x1A;
// Where the emulated multitasker keeps its copy of the program's screen: upper memory that no
// adapter or ROM of these machines uses.
constexpr pc::FarPtr ShadowBufferAddress = {0x0000, 0xD000};

class TextPages {
 public:
  explicit TextPages(Machine& machine) : machine_(machine), memory_(machine.memory()) {}

  uint32_t CellLinear(uint8_t page, uint8_t column, uint8_t row) const {
    return pc::Linear(machine_.VideoBase()) +
           uint32_t(page % VideoPages) * memory_.BiosWord(pc::BiosPageBytes) +
           (uint32_t(row) * machine_.Columns() + column) * 2;
  }
  uint16_t CursorOffset(uint8_t page) const {
    return uint16_t(pc::BiosCursorPositions + (page % VideoPages) * 2);
  }

  void Scroll(pc::Regs& regs) {
    uint8_t lastColumn = uint8_t(machine_.Columns() - 1);
    uint8_t lastRow = uint8_t(machine_.Rows() - 1);
    uint8_t left = regs.CL(), top = regs.CH();
    uint8_t right = regs.DL() < lastColumn ? regs.DL() : lastColumn;
    uint8_t bottom = regs.DH() < lastRow ? regs.DH() : lastRow;
    if (left > right || top > bottom) return;
    unsigned height = bottom - top + 1u;
    unsigned lines = regs.AL() == 0 || regs.AL() > height ? height : regs.AL();
    uint8_t page = memory_.Bios(pc::BiosActivePage);
    // A row of the window is one run of cells, and rows of the display's full width are one
    // run together: each moved whole. The pages lie far below the top of memory, so no run
    // wraps there.
    uint8_t* first = memory_.At(CellLinear(page, left, top));
    size_t rowBytes = machine_.Columns() * 2u;
    size_t runBytes = (right - left + 1u) * 2u;
    unsigned kept = height - lines;
    if (runBytes == rowBytes) {
      std::memmove(first, first + lines * rowBytes, kept * rowBytes);
    } else {
      for (unsigned row = 0; row < kept; ++row)
        std::memmove(first + row * rowBytes, first + (row + lines) * rowBytes, runBytes);
    }
    uint8_t attribute = regs.BH();
    for (unsigned row = kept; row < height; ++row) {
      uint8_t* cells = first + row * rowBytes;
      for (size_t at = 0; at < runBytes; at += 2) {
        cells[at] = BlankCharacter;
        cells[at + 1] = attribute;
      }
    }
  }

  void WriteCharacters(pc::Regs& regs) {
    uint16_t position = memory_.BiosWord(CursorOffset(regs.BH()));
    unsigned cells = unsigned(machine_.Columns()) * machine_.Rows();
    unsigned first = (position >> 8) * machine_.Columns() + (position & 0xFF);
    uint32_t page = CellLinear(regs.BH(), 0, 0);
    const uint8_t cell[2] = {regs.AL(), regs.BL()};
    for (unsigned at = first; at < cells && at - first < regs.cx; ++at)
      std::memcpy(memory_.At(page + at * 2), cell, 2);
  }

 private:
  Machine& machine_;
  Memory& memory_;
};

// The identification calls: a sub-function other than the one the detection makes is not
// emulated; the one it makes is answered as the profile's adapter answers it, which for an
// older adapter means the registers as they came.
void FontInformation(Machine& machine, pc::Regs& regs) {
  if (regs.AL() != FontInformationAl) throw UnemulatedCall(pc::VideoBiosVector, regs);
  if (regs.BH() != FontOfInt1F)
    throw UnemulatedCall(pc::VideoBiosVector, regs, {{"BH", regs.BH()}});
  if (!DisplayAdapterOf(machine.profile().adapter).fontInformation) return;
  Memory& memory = machine.memory();
  regs.cx = memory.BiosWord(pc::BiosCharHeight);
  regs.SetDL(memory.Bios(pc::BiosLastRow));
  pc::FarPtr font = memory.Vector(pc::FontPointerVector);
  regs.es = font.segment;
  regs.bp = font.offset;
}

void EgaInformation(Machine& machine, pc::Regs& regs) {
  if (regs.BL() != EgaInformationBl)
    throw UnemulatedCall(pc::VideoBiosVector, regs, {{"BL", regs.BL()}});
  if (!DisplayAdapterOf(machine.profile().adapter).egaInformation) return;
  bool monochromeMode = machine.memory().Bios(pc::BiosVideoMode) == pc::MonochromeTextMode;
  regs.SetBH(monochromeMode ? 1 : 0);
  regs.SetBL(EgaMemory256K);
  regs.SetCH(0);
  regs.SetCL(monochromeMode ? SwitchesMonochrome : SwitchesColourEnhanced);
}

void DisplayCombination(Machine& machine, pc::Regs& regs) {
  if (regs.AL() != ReadCombinationAl) throw UnemulatedCall(pc::VideoBiosVector, regs);
  const Profile& profile = machine.profile();
  if (!AnswersCombinationCall(profile)) return;
  regs.SetAL(CombinationAnswered);
  regs.SetBL(DisplayAdapterOf(profile.adapter).displayCode);
  regs.SetBH(0);
}

// Without a multitasker no BIOS knows FEh and ES:DI come back as they went, which is why a
// program may make the call on any PC.
void ShadowBuffer(Machine& machine, pc::Regs& regs) {
  if (!machine.profile().desqview) return;
  regs.es = ShadowBufferAddress.segment;
  regs.di = ShadowBufferAddress.offset;
}

}  // namespace

void VideoService(Machine& machine, pc::Regs& regs) {
  Memory& memory = machine.memory();
  TextPages pages(machine);
  switch (regs.AH()) {
    case 0x01:
      memory.SetBiosWord(pc::BiosCursorShape, regs.cx);
      break;
    case 0x02:
      memory.SetBiosWord(pages.CursorOffset(regs.BH()), regs.dx);
      break;
    case 0x03:
      regs.dx = memory.BiosWord(pages.CursorOffset(regs.BH()));
      regs.cx = memory.BiosWord(pc::BiosCursorShape);
      break;
    case 0x06:
      pages.Scroll(regs);
      break;
    case 0x09:
      pages.WriteCharacters(regs);
      break;
    case 0x0F:
      regs.SetAL(memory.Bios(pc::BiosVideoMode));
      regs.SetAH(uint8_t(memory.BiosWord(pc::BiosColumns)));
      regs.SetBH(memory.Bios(pc::BiosActivePage));
      break;
    case 0x11:
      FontInformation(machine, regs);
      break;
    case 0x12:
      EgaInformation(machine, regs);
      break;
    case 0x1A:
      DisplayCombination(machine, regs);
      break;
    case 0xFE:
      ShadowBuffer(machine, regs);
      break;
    default:
      throw UnemulatedCall(pc::VideoBiosVector, regs);
  }
}

}  // namespace emulated
