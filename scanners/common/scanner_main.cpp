/*
 * Parses the command line once, then repeats scan, report and offer with that same command for
 * each diskette.
 */
#include "scanners/common/scanner_main.h"

#include <cstdio>

namespace scanner {

int RunScanner(int argc, char** argv, std::string_view usage, PlaceScan scanPlace) {
  ScanCommand command = ParseScanCommand(argc, argv);
  if (command.help) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return 0;
  }
  int exitCode = 0;
  ScanConsole asking;
  do {
    // A fresh console each round keeps earlier scans' lines out of this report, which replaces the
    // previous round's under the same /p name.
    ScanConsole console;
    exitCode = scanPlace(console, command);
    SaveReport(console, command);
  } while (OfferNextDiskette(asking, command));
  return exitCode;
}

}  // namespace scanner
