// The Check action: the scanner runs over the whole screen, and when it ends the screen behind the
// dialog is drawn again, and the dialog over it by the main loop.
#pragma once

#include "shell/scan_options.h"

namespace shell {

void CheckAction(const ScanInputs& inputs);

}  // namespace shell
