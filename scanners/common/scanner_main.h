// What every scanner's main does around its scans: --help (or -h) prints the usage, --version the
// version; then the place is found and scanned, the scan's lines go to the /p report, and the next
// diskette is offered, until the user declines it. The exit code is the last scan's.
//
// Every scan begins with "Checking FOLDER" (its absolute path) and the scanner's banner; a place
// that cannot be found gets the banner and the line that says why, and exit code 2.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"

namespace scanner {

struct ScannerProgram {
  std::string_view usage;
  std::string_view version;  // one line
  // The banner's line, starting with ReportFirstWords.
  std::string (*banner)(const ScanCommand& command);
  // One scan of the folder, its lines on `console`; the exit code it gives.
  int (*scanFolder)(ScanConsole& console, const ScanCommand& command,
                    const std::filesystem::path& folder);
};

int RunScanner(int argc, char** argv, const ScannerProgram& program);

}  // namespace scanner
