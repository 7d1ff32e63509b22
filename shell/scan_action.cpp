#include "shell/scan_action.h"

#include "input/mouse_input.h"
#include "runtime/console.h"
#include "shell/saved_screen.h"

namespace shell {

// The scanner's run leaves the mouse driver in whatever state the scanner put it, so it is reset
// before the pointer is shown again.
void CheckAction(const ScanInputs& inputs) {
  screen::TextScreen& saved = SavedScreen.Construct();
  saved.SaveDisplay();
  input::MainMouse->Hide();
  runtime::console::Clear();
  RunScan(inputs);
  input::MainMouse->Hide();
  input::MainMouse->Reset();
  input::MainMouse->Show();
  saved.ShowOnDisplay();
  SavedScreen.Destroy();
}

}  // namespace shell
