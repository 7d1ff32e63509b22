#include "shell/scan_action.h"

#include <cstdint>

#include "input/mouse_input.h"
#include "runtime/console.h"
#include "screen/screen_kit.h"
#include "shell/backdrop.h"

namespace shell {

// The scanner's output covers the whole screen. A copy of the display would be 4,000 bytes of the
// heap that stays with the shell while the scanner runs, out of the memory a scanner has; so the
// screen is drawn again instead: the backdrop here, the dialog by the main loop, which draws it
// on every pass. Of what a copy would put back, only the cursor's shape and the screen's window
// are kept (setting the window places the cursor in its corner).
//
// The scanner's run leaves the mouse driver in whatever state the scanner put it, so it is reset
// before the pointer is shown again.
void CheckAction(const ScanInputs& inputs) {
  screen::TextScreen& main = screen::MainScreen.Get();
  const uint8_t cursorTop = main.CursorTop();
  const uint8_t cursorBottom = main.CursorBottom();
  const screen::Rect window = main.GetWindow();
  input::MainMouse->Hide();
  runtime::console::Clear();
  RunScan(inputs);
  input::MainMouse->Hide();
  input::MainMouse->Reset();
  input::MainMouse->Show();
  DrawBackdrop();
  main.SetCursorShape(cursorTop, cursorBottom);
  main.SetWindow(window.left, window.top, window.right, window.bottom);
}

}  // namespace shell
