/*
 * Takes the program through its one run, from start-up to exit. The toolkit comes first because
 * the styles, backdrop and controls rest on it. The loop then keeps control until the user leaves,
 * and the controls go before the notice.
 */
#include "shell/program.h"

#include <cstdint>

#include "controls/toolkit.h"
#include "input/mouse_input.h"
#include "runtime/console.h"
#include "runtime/delay.h"
#include "runtime/termination.h"
#include "screen/colour_scheme.h"
#include "screen/screen_kit.h"
#include "shell/backdrop.h"
#include "shell/closing_notice.h"
#include "shell/main_dialog.h"

namespace shell {

namespace {

constexpr uint16_t ClosingPauseMs = 500;

void SetDrawingStyles() {
  screen::MainColourScheme->SetSchemeColours(0x1F, 0x17, 0x1E, 0x1E);
  screen::MainShadowStyle->SetShadow(screen::ShadowLowerRight, 0x07, ' ');
}

void CloseWithNotice() {
  runtime::console::Clear();
  WriteClosingNotice();
  runtime::Delay(ClosingPauseMs);
  runtime::console::WriteLine();
}

}  // namespace

void KelvorinMain() {
  controls::StartToolkit();
  SetDrawingStyles();
  DrawBackdrop();
  BuildControls();
  MainLoop();

  DisposeControls();
  // Hidden before the clear, so the driver cannot put an old cell back over the notice.
  input::MainMouse->Hide();
  CloseWithNotice();
  runtime::Terminate(0);
}

}  // namespace shell
