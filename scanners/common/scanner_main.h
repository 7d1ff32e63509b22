// What every scanner's main does around its scans: --help prints the usage; then the place is
// scanned, the scan's lines go to the /p report, and the next diskette is offered, until the
// user declines it. The exit code is the last scan's.
#pragma once

#include <string_view>

#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"

namespace scanner {

// One scan of the command's place, its lines on `console`; the exit code it gives.
using PlaceScan = int (*)(ScanConsole& console, const ScanCommand& command);

int RunScanner(int argc, char** argv, std::string_view usage, PlaceScan scanPlace);

}  // namespace scanner
