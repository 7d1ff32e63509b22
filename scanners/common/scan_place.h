// The place a scan checks: the folder that the command names ("*" or nothing the current one, a
// drive the folder of its KELVORIN_DRIVE_<letter>), or the line that says why there is none. A
// drive that no variable maps is an error, not the current folder: a scan of the wrong place
// would mislead.
#pragma once

#include <filesystem>
#include <string>

#include "scanners/common/scan_command.h"
#include "scanners/common/tree_walk.h"

namespace scanner {

struct Place {
  std::filesystem::path folder;  // as given: the names of its files are shown from it
  std::string problem;           // empty when the folder is there
};

Place FindPlace(const ScanCommand& command);

// The absolute path of `path`, links resolved where it exists, as "Checking FOLDER" and
// "Report: PATH" show it.
std::string AbsoluteName(const std::filesystem::path& path);

// The walk of the place, less the previous report that the command's /p will replace when it
// lies there: a scan does not list the file that it is writing.
void WalkPlace(const std::filesystem::path& folder, const ScanCommand& command,
               TreeVisitor& visitor);
// The same from a descriptor of the folder that the caller keeps (the moves of the quarantine
// find its files again from it).
void WalkPlace(int place, const std::filesystem::path& folder, const ScanCommand& command,
               TreeVisitor& visitor);

}  // namespace scanner
