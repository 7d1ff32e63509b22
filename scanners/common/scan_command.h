// MIRAVELT's command line, as the shell builds it and a user may type it:
//
//   MIRAVELT.EXE [PLACE] [/pREPORT] [/f] [/g] [/s] [/x] [/q] [/e] [/m] [/l] [/b] [/zDIGITS]
//
// The serial digits may follow any switch letter ("/g12345": /g and the serial), as the shell
// appends them to whichever switch it wrote last.
// PLACE is a drive ("C:", any letter), "*" for the current folder, or a host folder. Switches are
// DOS style, in any case, separate or run together ("/pKELVORIN.RPT/f/z12345"): every "/" starts
// one, except in a word that names an existing folder ("/media/floppy"): that word is a place.
// A malformed or unknown switch, and any word after the place, is kept to be named.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scanner {

enum class PlaceKind { CurrentFolder, Drive, Folder };

struct ScanCommand {
  PlaceKind place = PlaceKind::CurrentFolder;
  char driveLetter = 0;         // PlaceKind::Drive: upper case
  std::string folder;           // PlaceKind::Folder: as given
  std::string reportName;       // /p
  bool cure = false;            // /f: cure infected files, erase spoiled ones
  bool allFiles = false;        // /g: every file, not only programs
  bool slow = false;            // /s: the slow search for damaged viruses
  bool eraseBroken = false;     // /x: erase files with a broken virus structure
  bool askFirst = false;        // /q: ask before removing
  bool noNextDiskette = false;  // /b: do not offer the next diskette
  std::string serial;           // the digits after /z or after any other switch letter
  bool help = false;            // --help or -h anywhere
  bool version = false;         // --version anywhere
  std::vector<std::string> unknown;
};

// Looks at the file system only to tell an absolute folder from a run of switches.
ScanCommand ParseScanCommand(int argc, char** argv);

// A drive letter names a host folder through the environment: KELVORIN_DRIVE_A=/media/floppy.
std::string DriveVariable(char letter);
std::optional<std::filesystem::path> DriveFolder(char letter);

// The words of `unknown` as one line names them: " /k /fx extra".
std::string Joined(const std::vector<std::string>& words);

}  // namespace scanner
