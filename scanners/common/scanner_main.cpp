/*
 * Parses the command once, then repeats scan, report and question until the user declines; a
 * missing place ends only its own pass, so the report and the offer still follow.
 */
#include "scanners/common/scanner_main.h"

#include <cstdio>

#include "scanners/common/scan_place.h"
#include "scanners/common/shown_text.h"

namespace scanner {

namespace {

constexpr int NoPlaceExit = 2;

void Print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int ScanOnce(ScanConsole& console, const ScanCommand& command, const ScannerProgram& program) {
  Place place = FindPlace(command);
  if (place.problem.empty()) console.Line("Checking " + Shown(AbsoluteName(place.folder)));
  console.Line(program.banner(command));
  if (!command.unknown.empty()) console.Line("Unknown switches ignored:" + Joined(command.unknown));
  if (!place.problem.empty()) {
    console.Line(place.problem);
    return NoPlaceExit;
  }
  return program.scanFolder(console, command, place.folder);
}

}  // namespace

int RunScanner(int argc, char** argv, const ScannerProgram& program) {
  ScanCommand command = ParseScanCommand(argc, argv);
  if (command.help) {
    Print(program.usage);
    return 0;
  }
  if (command.version) {
    Print(program.version);
    return 0;
  }
  int exitCode = 0;
  ScanConsole asking;
  do {
    // A new console for each pass, so that its report and infected list hold that scan alone; the
    // questions go through the outer one.
    ScanConsole console;
    exitCode = ScanOnce(console, command, program);
    // Saved before the question, so the report need not wait for the user's answer.
    SaveReport(console, command);
  } while (OfferNextDiskette(asking, command));
  return exitCode;
}

}  // namespace scanner
