// What a scan looks at, in the order of the walk: the files that go to the engine, and the entries
// whose line is known at once (links, special files, unreadable folders, files of pseudo file
// systems). Without /g only program files go: names ending .COM, .EXE or .SYS in any case, and
// files with an execute bit. Each engine says what becomes of a file that goes to it.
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

// The line's verdict when it is known at once; None for a file given to an engine.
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

bool IsProgramFile(std::string_view name, mode_t mode);

class FileSelection : public scanner::TreeVisitor {
 public:
  explicit FileSelection(bool allFiles) : allFiles_(allFiles) {}

  void RegularFile(const scanner::WalkEntry& entry) final;
  void Link(const scanner::WalkEntry& entry) final;
  void SpecialFile(const scanner::WalkEntry& entry) final;
  void PseudoFile(const scanner::WalkEntry& entry) final;
  void Unreadable(const std::string& path) final;

 protected:
  // A file to check, in the walk's order.
  virtual void Selected(const scanner::WalkEntry& entry) = 0;
  // An entry of the walk's order: a file to check (Note::None) or one whose line is known.
  virtual void Noted(Entry entry) = 0;
  void Add(const scanner::WalkEntry& entry, Note note) { Noted(EntryOf(entry, note)); }
  static Entry EntryOf(const scanner::WalkEntry& entry, Note note);

 private:
  bool allFiles_;
};

// clamscan reads its file list a line at a time into 1024 bytes, the line end and the string's end
// among them: a longer path is cut, and the rest is taken for another file's name (measured with
// clamscan 1.4: 1,022 bytes are read whole, 1,023 leave the line end for an empty name).
inline constexpr size_t ClamscanLongestPath = 1022;

// The selection that clamscan checks, through its file list: a name that no list can carry, and a
// path longer than clamscan reads, are noted instead.
class ClamscanSelection : public FileSelection {
 public:
  using FileSelection::FileSelection;
  std::vector<Entry>& entries() { return entries_; }

 protected:
  void Selected(const scanner::WalkEntry& entry) override;
  void Noted(Entry entry) override { entries_.push_back(std::move(entry)); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace clamav
