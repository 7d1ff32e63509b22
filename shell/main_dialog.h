// The main dialog: its controls, built once and kept for the whole run (the options ticked, the
// digits typed and the drive chosen survive every action), the form rebuilt over them on every
// pass of the loop, and the actions the form's result chooses.
#pragma once

namespace shell {

void BuildControls();
void DisposeControls();
// Runs the dialog and its actions until Exit or Esc.
void MainLoop();

}  // namespace shell
