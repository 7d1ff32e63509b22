// One scan of a folder with clamscan: the walk picks the files, clamscan checks them all in one
// run (its database loads once), and each entry gets exactly one line, in the walk's order, as
// soon as clamscan has said what it is: "PATH<TAB>Ok", "PATH<TAB>infected: NAME" with what /f or
// /x did with it, "cannot be read", or what the walk found. Then the summary.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"

namespace clamav {

struct ClamavSettings {
  std::string clamscan;                             // the program's path
  std::optional<std::string> database;              // -d, else clamscan's own default
  std::optional<std::filesystem::path> quarantine;  // where /f and /x move files
};

// clamscan's arguments for the command's switches, the file list named `list`.
std::vector<std::string> ClamscanArguments(const scanner::ScanCommand& command,
                                           const ClamavSettings& settings, const std::string& list);

// What `clamscan --version` says, "ClamAV 1.4.6/27000/Mon Jan  4 09:27:02 2027".
std::string ClamscanVersion(const ClamavSettings& settings);

// The exit code: 0 clean, 1 infected, 2 when the scan could not be made or was not complete.
int ScanFolder(scanner::ScanConsole& console, const scanner::ScanCommand& command,
               const ClamavSettings& settings, const std::filesystem::path& folder);

}  // namespace clamav
