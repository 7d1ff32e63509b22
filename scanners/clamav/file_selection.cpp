#include "scanners/clamav/file_selection.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "scanners/clamav/file_list.h"

namespace clamav {

namespace {

constexpr std::array<std::string_view, 3> ProgramExtensions = {".COM", ".EXE", ".SYS"};
constexpr mode_t ExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;

bool HasProgramExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string extension(name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return std::find(ProgramExtensions.begin(), ProgramExtensions.end(), extension) !=
         ProgramExtensions.end();
}

}  // namespace

bool IsProgramFile(std::string_view name, mode_t mode) {
  return HasProgramExtension(name) || (mode & ExecuteBits) != 0;
}

void FileSelection::RegularFile(const scanner::WalkEntry& entry) {
  if (allFiles_ || IsProgramFile(entry.name, entry.status.st_mode)) Selected(entry);
}

void FileSelection::Link(const scanner::WalkEntry& entry) {
  Note(entry.path, "link, not followed");
}

void FileSelection::SpecialFile(const scanner::WalkEntry& entry) {
  Note(entry.path, "not a file, skipped");
}

void FileSelection::Unreadable(const std::string& path) {
  Note(path, "cannot be read");
}

void ClamscanSelection::Selected(const scanner::WalkEntry& entry) {
  if (!FileList::Listable(entry.path)) {
    Note(entry.path, "cannot be checked: its name holds a line break");
  } else if (entry.path.size() > ClamscanLongestPath) {
    Note(entry.path,
         "not checked: its path is longer than clamscan reads (" +
             std::to_string(entry.path.size()) + " bytes, at most " +
             std::to_string(ClamscanLongestPath) + ")",
         true);
  } else {
    Noted({entry.path, {}, false, {entry.status.st_dev, entry.status.st_ino}});
  }
}

}  // namespace clamav
