// What a scan looks at, in the order of the walk: the files that go to clamscan, and the entries
// whose line is known at once (links, special files, unreadable folders, names that no file list
// can carry, paths longer than clamscan reads, files of pseudo file systems). Without /g only
// program files go: names ending .COM, .EXE or .SYS in any case, and files with an execute bit.
// A scan of a million files holds a million entries: each keeps its path once, and no text that
// can be made again when its line is written.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scanners/common/tree_walk.h"

namespace clamav {

// The line's verdict when it is known at once; None for a file given to clamscan.
enum class Note : uint8_t { None, Link, SpecialFile, Unreadable, LineBreak, TooLong, PseudoFile };

struct Entry {
  std::string path;  // as the walk gave it, and as clamscan gets it and echoes it
  dev_t device = 0;  // the file that the walk saw, the only one that a move may take
  ino_t inode = 0;
  const char* pseudoFileSystem = nullptr;  // Note::PseudoFile
  Note note = Note::None;
};

// The verdict of a note, as its line ends.
std::string NoteText(const Entry& entry);
// A file that the scan names but leaves unread: the scan is not complete.
bool LeftUnchecked(Note note);

// clamscan reads its file list a line at a time into 1024 bytes, the line end and the string's end
// among them: a longer path is cut, and the rest is taken for another file's name (measured with
// clamscan 1.4: 1,022 bytes are read whole, 1,023 leave the line end for an empty name).
inline constexpr size_t ClamscanLongestPath = 1022;

bool IsProgramFile(std::string_view name, mode_t mode);

class FileSelection : public scanner::TreeVisitor {
 public:
  explicit FileSelection(bool allFiles) : allFiles_(allFiles) {}

  void RegularFile(const scanner::WalkEntry& entry) override;
  void Link(const scanner::WalkEntry& entry) override;
  void SpecialFile(const scanner::WalkEntry& entry) override;
  void PseudoFile(const scanner::WalkEntry& entry) override;
  void Unreadable(const std::string& path) override;

  std::vector<Entry>& entries() { return entries_; }

 private:
  void Add(const scanner::WalkEntry& entry, Note note);

  bool allFiles_;
  std::vector<Entry> entries_;
};

}  // namespace clamav
