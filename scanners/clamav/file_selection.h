// What a scan looks at, in the order of the walk: the files that go to the engine, and the
// entries whose line is known at once (links, special files, unreadable folders). Without /g only
// program files go: names ending .COM, .EXE or .SYS in any case, and files with an execute bit.
// Each engine says what becomes of a file that goes to it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scanners/clamav/file_verdict.h"
#include "scanners/common/tree_walk.h"

namespace clamav {

struct Entry {
  std::string path;  // as the walk gave it, and as clamscan gets it and echoes it
  std::string note;  // the line's verdict when known at once; empty for a file given to an engine
  bool unchecked = false;  // a file that the scan leaves unread: the scan is not complete
  FileIdentity identity;   // of a file given to an engine, as the walk found it
};

bool IsProgramFile(std::string_view name, mode_t mode);

class FileSelection : public scanner::TreeVisitor {
 public:
  explicit FileSelection(bool allFiles) : allFiles_(allFiles) {}

  void RegularFile(const scanner::WalkEntry& entry) final;
  void Link(const scanner::WalkEntry& entry) final;
  void SpecialFile(const scanner::WalkEntry& entry) final;
  void Unreadable(const std::string& path) final;

 protected:
  // A file to check, in the walk's order.
  virtual void Selected(const scanner::WalkEntry& entry) = 0;
  // An entry whose line is known at once.
  virtual void Noted(Entry entry) = 0;
  void Note(const std::string& path, std::string note, bool unchecked = false) {
    Noted({path, std::move(note), unchecked, {}});
  }

 private:
  bool allFiles_;
};

// The selection that clamscan checks, through its file list: a name that no list can carry, and a
// path longer than clamscan reads, are noted instead.
class ClamscanSelection : public FileSelection {
 public:
  using FileSelection::FileSelection;
  const std::vector<Entry>& entries() const { return entries_; }

 protected:
  void Selected(const scanner::WalkEntry& entry) override;
  void Noted(Entry entry) override { entries_.push_back(std::move(entry)); }

 private:
  std::vector<Entry> entries_;
};

// clamscan reads its file list a line at a time into 1024 bytes, the line end and the string's end
// among them: a longer path is cut, and the rest is taken for another file's name (measured with
// clamscan 1.4: 1,022 bytes are read whole, 1,023 leave the line end for an empty name).
inline constexpr size_t ClamscanLongestPath = 1022;

}  // namespace clamav
