#include "scanners/common/scan_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace scanner {

namespace {

// Switches that take nothing and change nothing a host scanner does: the Cyrillic font and code,
// the report's language.
constexpr std::string_view AcceptedSwitches = "eml";

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(uint8_t(c)); });
}

// The shell appends the serial digits to the last switch it writes: "/g12345" is /g and the
// serial, whichever switch that was.
bool TakeSerial(std::string_view digits, ScanCommand& command) {
  if (!AllDigits(digits)) return false;
  if (!digits.empty()) command.serial = digits;
  return true;
}

// A switch without anything after its letter but the serial sets its flag.
bool Flag(std::string_view rest, bool& flag, ScanCommand& command) {
  if (!TakeSerial(rest, command)) return false;
  flag = true;
  return true;
}

// The shell's own report name followed by digits is that report and the serial: with no
// switch ticked, the digits follow it directly. Any other name is taken as it stands.
constexpr std::string_view ShellReportName = "KELVORIN.RPT";

bool IsShellReportWithSerial(std::string_view name) {
  if (name.size() <= ShellReportName.size()) return false;
  for (size_t i = 0; i < ShellReportName.size(); ++i) {
    if (std::toupper(uint8_t(name[i])) != ShellReportName[i]) return false;
  }
  return AllDigits(name.substr(ShellReportName.size()));
}

// One switch without its "/": true when it is known and well formed.
bool ApplySwitch(std::string_view text, ScanCommand& command) {
  if (text.empty()) return false;
  char letter = char(std::tolower(uint8_t(text[0])));
  std::string_view rest = text.substr(1);
  switch (letter) {
    case 'p':
      if (IsShellReportWithSerial(rest)) {
        command.reportName = rest.substr(0, ShellReportName.size());
        return TakeSerial(rest.substr(ShellReportName.size()), command);
      }
      command.reportName = rest;
      return !rest.empty();
    case 'z':
      return TakeSerial(rest, command);
    case 'f':
      return Flag(rest, command.cure, command);
    case 'g':
      return Flag(rest, command.allFiles, command);
    case 's':
      return Flag(rest, command.slow, command);
    case 'x':
      return Flag(rest, command.eraseBroken, command);
    case 'q':
      return Flag(rest, command.askFirst, command);
    case 'b':
      return Flag(rest, command.noNextDiskette, command);
    default:
      return AcceptedSwitches.find(letter) != std::string_view::npos && TakeSerial(rest, command);
  }
}

// "/a/b..." : each "/" starts a switch.
void ApplySwitches(std::string_view word, ScanCommand& command) {
  size_t at = 0;
  while (at < word.size()) {
    size_t end = std::min(word.find('/', at + 1), word.size());
    std::string_view text = word.substr(at + 1, end - at - 1);
    if (!ApplySwitch(text, command)) command.unknown.push_back("/" + std::string(text));
    at = end;
  }
}

bool IsDrive(std::string_view word) {
  return word.size() == 2 && std::isalpha(uint8_t(word[0])) && word[1] == ':';
}

// "/proc" would read as the switch /p with the report "roc", and "/precious" as a report over
// "./recious": a host folder is never a run of switches. The real scanner's switches never name
// one, "/pKELVORIN.RPT/f/z12345" being no folder anywhere.
bool IsAbsoluteFolder(const std::string& word) {
  struct stat status = {};
  return word.starts_with('/') && stat(word.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

ScanCommand ParseScanCommand(int argc, char** argv) {
  ScanCommand command;
  bool placeGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      command.help = true;
    } else if (word == "--version") {
      command.version = true;
    } else if (word.starts_with('/') && !IsAbsoluteFolder(argv[i])) {
      ApplySwitches(word, command);
    } else if (placeGiven) {
      command.unknown.emplace_back(word);
    } else {
      placeGiven = true;
      if (IsDrive(word)) {
        command.place = PlaceKind::Drive;
        command.driveLetter = char(std::toupper(uint8_t(word[0])));
      } else if (word != "*") {
        command.place = PlaceKind::Folder;
        command.folder = word;
      }
    }
  }
  return command;
}

std::string DriveVariable(char letter) {
  return std::string("KELVORIN_DRIVE_") + char(std::toupper(uint8_t(letter)));
}

std::optional<std::filesystem::path> DriveFolder(char letter) {
  const char* folder = std::getenv(DriveVariable(letter).c_str());
  if (folder == nullptr || *folder == 0) return std::nullopt;
  return std::filesystem::path(folder);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words)
    text += " " + word;
  return text;
}

}  // namespace scanner
