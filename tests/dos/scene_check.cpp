// SCENE.EXE: the demonstration scene on the real machine. It writes the display as the scene left
// it to SCENE.BIN (one final snapshot) and what the program found of the machine to FINDINGS.TXT,
// then ends through the run-time.
#include "input/mouse_input.h"
#include "runtime/termination.h"
#include "screen/display_info.h"
#include "tests/dos/dos_file.h"
#include "tests/dos/snapshot.h"
#include "text/cp866_literal.h"
#include "tools/demo/demo_scene.h"

using text::operator""_cp866;

int main() {
  demo::StartModules();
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
  }
  runtime::Terminate(0);
}
