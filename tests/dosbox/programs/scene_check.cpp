// SCENE.EXE: the demonstration scene on the real machine. It writes the display as the scene left
// it to SCENE.BIN (one final snapshot) and what the program found of the machine to FINDINGS.TXT:
// the display, the mouse, the size of the program's memory block (from its memory control block,
// the paragraph before the PSP) and the largest block DOS still has free (INT 21h 48h with
// BX = FFFFh answers it in BX). Then it ends through the run-time.
#include "input/mouse_input.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/termination.h"
#include "screen/display_info.h"
#include "screen/screen_kit.h"
#include "tests/dosbox/programs/demo_scene.h"
#include "tests/dosbox/programs/dos_file.h"
#include "tests/dosbox/programs/snapshot.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

uint32_t ProgramBlockBytes() {
  pc::FarPtr mcb = pc::MakeFar(uint16_t(pc::ProgramSegment() - 1), 0);
  return uint32_t(pc::PeekWord(mcb + pc::McbParagraphs)) * 16;
}

uint32_t LargestFreeDosBlock() {
  pc::Regs regs;
  regs.ax = 0x4800;
  regs.bx = 0xFFFF;
  pc::Interrupt(pc::DosServicesVector, regs);
  return uint32_t(regs.bx) * 16;
}

}  // namespace

int main() {
  screen::StartThroughScreenKit();
  demo::DrawScene();
  {
    dos_test::DosFile scene("SCENE.BIN"_cp866);
    dos_test::WriteSnapshot(scene, dos_test::SnapshotFinal);
  }
  {
    dos_test::DosFile findings("FINDINGS.TXT"_cp866);
    const screen::DisplayInfo& display = *screen::MainDisplay;
    findings.WriteValue("adapter"_cp866, display.AdapterKind());
    findings.WriteValue("segment"_cp866, display.VideoBase().segment);
    findings.WriteValue("columns"_cp866, display.Columns());
    findings.WriteValue("rows"_cp866, display.Rows());
    findings.WriteValue("colour"_cp866, display.IsColour());
    findings.WriteValue("mouse"_cp866, input::MainMouse->IsPresent());
    findings.WriteValue("buttons"_cp866, input::MainMouse->ButtonCount());
    findings.WriteValue("block"_cp866, ProgramBlockBytes());
    findings.WriteValue("free"_cp866, LargestFreeDosBlock());
  }
  runtime::Terminate(0);
}
