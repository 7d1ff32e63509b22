/*
 * Turns the callbacks of a folder walk into one list of entries, in the order the calls arrive.
 * Each entry carries a note: None marks a file to be checked, any other note already settles its
 * line, whose text is made from the note only when asked for.
 */
#include "scanners/clamav/file_selection.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "scanners/clamav/file_list.h"
#include "scanners/common/scan_console.h"

namespace clamav {

namespace {

constexpr std::array<std::string_view, 3> ProgramExtensions = {".COM", ".EXE", ".SYS"};
constexpr mode_t ExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;

// Only the last extension counts: "setup.Exe" matches as ".EXE", "a.exe.txt" does not. A name
// whose only dot comes first, such as ".exe", has no extension here.
bool HasProgramExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string extension(name.substr(dot));
  // toupper is undefined for negative values, so each byte passes as unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return std::find(ProgramExtensions.begin(), ProgramExtensions.end(), extension) !=
         ProgramExtensions.end();
}

}  // namespace

bool IsProgramFile(std::string_view name, mode_t mode) {
  return HasProgramExtension(name) || (mode & ExecuteBits) != 0;
}

std::string NoteText(const Entry& entry) {
  switch (entry.note) {
    case Note::None:
      break;
    case Note::Link:
      return "link, not followed";
    case Note::SpecialFile:
      return "not a file, skipped";
    case Note::Unreadable:
      return "cannot be read";
    case Note::LineBreak:
      return "cannot be checked: its name holds a line break";
    case Note::TooLong:
      return "not checked: its path is longer than clamscan reads (" +
             std::to_string(entry.path.size()) + " bytes, at most " +
             std::to_string(ClamscanLongestPath) + ")";
    case Note::PseudoFile:
      return scanner::PseudoFileNote(entry.pseudoFileSystem);
  }
  return {};
}

// Links and special files are left out on purpose and do not make a scan incomplete; unreadable,
// unlistable, overlong and pseudo files do.
bool LeftUnchecked(Note note) {
  return note != Note::None && note != Note::Link && note != Note::SpecialFile;
}

void FileSelection::Add(const scanner::WalkEntry& entry, Note note) {
  entries_.push_back(
      {entry.path, entry.status.st_dev, entry.status.st_ino, entry.pseudoFileSystem, note});
}

void FileSelection::RegularFile(const scanner::WalkEntry& entry) {
  // This filter comes first, so a file that was not asked for gets no entry, even if its name has
  // a line break or its path is too long.
  if (!allFiles_ && !IsProgramFile(entry.name, entry.status.st_mode)) return;
  if (!FileList::Listable(entry.path)) return Add(entry, Note::LineBreak);
  // A path of exactly 1022 bytes still goes to clamscan; 1023 gives TooLong.
  if (entry.path.size() > ClamscanLongestPath) return Add(entry, Note::TooLong);
  Add(entry, Note::None);
}

// Links and special files are noted whatever their name, mode or the allFiles setting.
void FileSelection::Link(const scanner::WalkEntry& entry) {
  Add(entry, Note::Link);
}

void FileSelection::SpecialFile(const scanner::WalkEntry& entry) {
  Add(entry, Note::SpecialFile);
}

void FileSelection::PseudoFile(const scanner::WalkEntry& entry) {
  if (allFiles_ || IsProgramFile(entry.name, entry.status.st_mode)) Add(entry, Note::PseudoFile);
}

// Only a path is known here, so device and inode stay 0 and identify no file.
void FileSelection::Unreadable(const std::string& path) {
  Entry entry;
  entry.path = path;
  entry.note = Note::Unreadable;
  entries_.push_back(std::move(entry));
}

}  // namespace clamav
