// What a scan looks at, in the order of the walk: the files that go to clamscan, and the entries
// whose line is known at once (links, special files, unreadable folders, names that no file list
// can carry). Without /g only program files go: names ending .COM, .EXE or .SYS in any case, and
// files with an execute bit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scanners/common/tree_walk.h"

namespace clamav {

struct Entry {
  std::string path;  // as the walk gave it, and as clamscan gets it and echoes it
  std::string note;  // the line's verdict when known at once; empty for a file given to clamscan
};

bool IsProgramFile(const std::filesystem::path& path);

class FileSelection : public scanner::TreeVisitor {
 public:
  explicit FileSelection(bool allFiles) : allFiles_(allFiles) {}

  void RegularFile(const std::filesystem::path& path) override;
  void Link(const std::filesystem::path& path) override;
  void SpecialFile(const std::filesystem::path& path) override;
  void UnreadableFolder(const std::filesystem::path& path) override;

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  bool allFiles_;
  std::vector<Entry> entries_;
};

}  // namespace clamav
