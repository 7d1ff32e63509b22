#include "scanners/common/tree_walk.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace scanner {

namespace fs = std::filesystem;

void WalkTree(const fs::path& root, TreeVisitor& visitor) {
  std::error_code error;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    entries.push_back(it->path());
  if (error) visitor.UnreadableFolder(root);
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    if (visitor.Stopped()) return;
    fs::file_status status = fs::symlink_status(entry, error);
    if (fs::is_symlink(status)) {
      visitor.Link(entry);
    } else if (fs::is_directory(status)) {
      WalkTree(entry, visitor);
    } else if (fs::is_regular_file(status)) {
      visitor.RegularFile(entry);
    } else if (!error) {
      visitor.SpecialFile(entry);
    }
  }
}

}  // namespace scanner
