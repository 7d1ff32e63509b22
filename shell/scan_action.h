// The Check action: the scanner runs over the whole screen, and the dialog comes back as it was
// the moment the scanner ends.
#pragma once

#include "shell/scan_options.h"

namespace shell {

void CheckAction(const ScanInputs& inputs);

}  // namespace shell
