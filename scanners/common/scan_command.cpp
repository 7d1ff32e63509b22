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

// A switch without anything after its letter sets its flag.
bool Flag(std::string_view rest, bool& flag) {
  if (!rest.empty()) return false;
  flag = true;
  return true;
}

// One switch without its "/": true when it is known and well formed.
bool ApplySwitch(std::string_view text, ScanCommand& command) {
  if (text.empty()) return false;
  char letter = char(std::tolower(uint8_t(text[0])));
  std::string_view rest = text.substr(1);
  switch (letter) {
    case 'p':
      command.reportName = rest;
      return !rest.empty();
    case 'z':
      if (!AllDigits(rest)) return false;
      command.serial = rest;
      return true;
    case 'f':
      return Flag(rest, command.cure);
    case 'g':
      return Flag(rest, command.allFiles);
    case 's':
      return Flag(rest, command.slow);
    case 'x':
      return Flag(rest, command.eraseBroken);
    case 'q':
      return Flag(rest, command.askFirst);
    case 'b':
      return Flag(rest, command.noNextDiskette);
    default:
      return rest.empty() && AcceptedSwitches.find(letter) != std::string_view::npos;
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
    if (word == "--help") {
      command.help = true;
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
