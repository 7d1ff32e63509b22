// What a scan looks at, in the order of the walk: the files that go to clamscan, and the entries
// whose line is known at once (links, special files, unreadable folders, names that no file list
// can carry, paths longer than clamscan reads). Without /g only program files go: names ending
// .COM, .EXE or .SYS in any case, and files with an execute bit.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scanners/common/tree_walk.h"

namespace clamav {

struct Entry {
  std::string path;  // as the walk gave it, and as clamscan gets it and echoes it
  std::string note;  // the line's verdict when known at once; empty for a file given to clamscan
  bool unchecked = false;  // a file that the scan leaves unread: the scan is not complete
};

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
  void Unreadable(const std::string& path) override;

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  bool allFiles_;
  std::vector<Entry> entries_;
};

}  // namespace clamav
