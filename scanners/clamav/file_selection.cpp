#include "scanners/clamav/file_selection.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "scanners/clamav/file_list.h"

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> ProgramExtensions = {".COM", ".EXE", ".SYS"};
constexpr mode_t ExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;

bool HasProgramExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return std::find(ProgramExtensions.begin(), ProgramExtensions.end(), extension) !=
         ProgramExtensions.end();
}

}  // namespace

bool IsProgramFile(const fs::path& path) {
  if (HasProgramExtension(path)) return true;
  struct stat status = {};
  return lstat(path.c_str(), &status) == 0 && (status.st_mode & ExecuteBits) != 0;
}

void FileSelection::RegularFile(const fs::path& path) {
  if (!allFiles_ && !IsProgramFile(path)) return;
  std::string text = path.string();
  if (FileList::Listable(text)) {
    entries_.push_back({text, {}});
  } else {
    entries_.push_back({text, "cannot be checked: its name holds a line break"});
  }
}

void FileSelection::Link(const fs::path& path) {
  entries_.push_back({path.string(), "link, not followed"});
}

void FileSelection::SpecialFile(const fs::path& path) {
  entries_.push_back({path.string(), "not a file, skipped"});
}

void FileSelection::UnreadableFolder(const fs::path& path) {
  entries_.push_back({path.string(), "cannot be read"});
}

}  // namespace clamav
