// MIRAVELT.EXE, the demonstration scanner for MS-DOS: what the shell runs on a PC when no real
// scanner is there, and the DOS twin of the host's miravelt, whose lines it writes on the same
// tree. It only reads: every program under the place (every file with /g), hidden, system and
// in sub-folders too, named with "Ok" or its verdict, then the infected files again and the
// summary; the report with /p; then, unless /b, the offer of the next diskette. Exit code 0
// clean, 1 infected, 2 no such folder or broken off by Ctrl+Break, which ends it at once.
#include <cstdint>

#include "platform/bios_calls.h"
#include "platform/dos_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "runtime/termination.h"
#include "runtime/vectors.h"
#include "scanners/miravelt_dos/report_file.h"
#include "scanners/miravelt_dos/scan_output.h"
#include "scanners/miravelt_dos/scan_request.h"
#include "scanners/miravelt_dos/tree_scan.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

using miravelt_dos::ScanOutput;
using miravelt_dos::ScanRequest;

constexpr auto Banner = "Miravelt demonstration scanner: files are only read, never changed"_cp866;
constexpr auto UnknownSwitches = "Unknown switches ignored:"_cp866;
constexpr auto Checking = "Checking "_cp866;
constexpr auto FolderNotFound = "Folder not found: "_cp866;
constexpr auto CannotWriteReport = "Cannot write the report "_cp866;
constexpr auto ReportSaved = "Report: "_cp866;
constexpr auto NextDiskette = "Check the next diskette (Y/N)? "_cp866;
constexpr auto Colon = ": "_cp866;
constexpr auto Yes = "Y"_cp866;
constexpr auto No = "N"_cp866;

constexpr uint8_t CleanExit = 0;
constexpr uint8_t InfectedExit = 1;
constexpr uint8_t NotCheckedExit = 2;

// The critical-error handler's entry: entries 0 and 1 are the run-time's.
constexpr uint8_t CriticalErrorEntry = 2;
constexpr uint8_t CriticalErrorVector = 0x24;
constexpr uint8_t FailTheCall = 3;

// An empty diskette drive or a write-protected diskette fails the call that met it, so that the
// scanner says so instead of DOS asking "Abort, Retry, Fail?" inside the shell's window.
bool FailCriticalError(pc::Regs& regs) {
  regs.SetAL(FailTheCall);
  return true;
}

text::ShortString<127> CommandTail() {
  pc::FarPtr tail = pc::MakeFar(pc::ProgramSegment(), pc::PspCommandTail);
  text::ShortString<127> text;
  uint8_t length = pc::PeekByte(tail);
  for (uint8_t i = 1; i <= length && i < 128; ++i)
    text.Append(pc::PeekByte(tail + i));
  return text;
}

using dos::TrueNameBytes;

// The place as DOS is to find it: "A:\" for a drive, "." for "*" or none, else the folder given.
void GivenPlace(const ScanRequest& request, char (&given)[TrueNameBytes]) {
  uint8_t length = 0;
  if (request.place == miravelt_dos::PlaceKind::Drive) {
    given[length++] = char(request.driveLetter);
    given[length++] = ':';
    given[length++] = '\\';
  } else if (request.place == miravelt_dos::PlaceKind::Folder) {
    for (; length < request.folder.Length() && length + 1 < TrueNameBytes; ++length)
      given[length] = char(request.folder[length]);
  } else {
    given[length++] = '.';
  }
  given[length] = 0;
}

// The true name of the folder `given` ("C:\DEMO", "A:\"): false when it is no folder. A folder
// is there when a search in it finds something or nothing, but not when its path is missing.
bool FindPlace(const char* given, char (&place)[TrueNameBytes]) {
  if (!dos::TrueName(pc::FarAddressOf(given), pc::FarAddressOf(place))) return false;
  char pattern[TrueNameBytes + 4];
  uint8_t length = 0;
  for (; place[length] != 0; ++length)
    pattern[length] = place[length];
  const char* all = length > 0 && place[length - 1] == '\\' ? "*.*" : "\\*.*";
  for (uint8_t i = 0; all[i] != 0; ++i)
    pattern[length++] = all[i];
  pattern[length] = 0;
  dos::FoundEntry found;
  dos::SetDta(pc::FarAddressOf(&found));
  dos::Answer search =
      dos::FindFirst(pc::FarAddressOf(pattern), miravelt_dos::EveryEntryAttributes);
  return search.ok || search.value == dos::NoMoreFiles || search.value == dos::FileNotFound;
}

uint8_t ScanPlace(const ScanRequest& request) {
  miravelt_dos::ReportFile report;
  bool reporting = !request.report.IsEmpty();
  if (reporting) report.Begin(request.report);
  ScanOutput output(reporting ? &report : nullptr);
  char given[TrueNameBytes];
  char place[TrueNameBytes];
  GivenPlace(request, given);
  bool found = FindPlace(given, place);
  if (found) output.Line({Checking, miravelt_dos::TextOf(place)});
  output.Line({Banner});
  if (!request.unknown.IsEmpty()) output.Line({UnknownSwitches, request.unknown});
  uint8_t exitCode = NotCheckedExit;
  if (!found) {
    output.Line({FolderNotFound, miravelt_dos::TextOf(given)});
  } else {
    miravelt_dos::TreeScan scan(output, report, request);
    scan.Run(place);
    scan.Summary();
    // Broken off: the old report stays, and the program ends without a question.
    if (scan.Stopped()) {
      report.Abandon();
      runtime::Terminate(NotCheckedExit);
    }
    exitCode = scan.FoundInfected() ? InfectedExit : CleanExit;
  }
  if (reporting) {
    text::TextView why = report.Finish();
    if (why.IsEmpty()) {
      output.Say({ReportSaved, miravelt_dos::TextOf(report.Path())});
    } else {
      output.Say({CannotWriteReport, request.report, Colon, why});
    }
  }
  return exitCode;
}

// Keys typed during the scan were meant for it: the buffer is emptied before the question, as
// DOS's own flush does, without a read that a key harness would answer.
void DropTypedKeys() {
  pc::PokeWord(pc::BiosDataArea + pc::BiosKeyBufferHead,
               pc::PeekWord(pc::BiosDataArea + pc::BiosKeyBufferTail));
}

bool WantsNextDiskette(ScanOutput& output) {
  DropTypedKeys();
  output.Say({NextDiskette}, false);
  uint8_t key = uint8_t(bios::ReadKey());
  bool yes = key == 'y' || key == 'Y';
  output.Say({yes ? text::TextView(Yes) : text::TextView(No)});
  return yes;
}

}  // namespace

int main() {
  runtime::Start();
  runtime::SetVector(CriticalErrorVector,
                     pc::BindHandlerEntry(CriticalErrorEntry, FailCriticalError,
                                          runtime::SavedVectorOf(CriticalErrorVector)));
  ScanRequest request = miravelt_dos::ParseScanRequest(CommandTail());
  ScanOutput console(nullptr);
  uint8_t exitCode = CleanExit;
  do {
    exitCode = ScanPlace(request);
  } while (!request.noNextDiskette && WantsNextDiskette(console));
  runtime::Terminate(exitCode);
}
