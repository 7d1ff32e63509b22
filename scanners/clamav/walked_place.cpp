/*
 * Holds one open folder for the walk and the later moves, and cuts walked paths down to the part
 * beneath it.
 */
#include "scanners/clamav/walked_place.h"

#include <fcntl.h>

#include <string_view>

#include "scanners/common/scan_place.h"

namespace clamav {

namespace fs = std::filesystem;

WalkedPlace::WalkedPlace(const fs::path& folder)
    : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      folder_(folder),
      absolute_(scanner::AbsoluteName(folder)) {
  // The root "/" keeps its only slash.
  if (absolute_.size() > 1 && absolute_.ends_with('/')) absolute_.pop_back();
  const std::string& root = folder_.native();
  // Both "/mnt" and "/mnt/" give 5, so "/mnt/a/b" becomes "a/b".
  prefix_ = root.size() + (root.ends_with('/') ? 0 : 1);
}

void WalkedPlace::Walk(const scanner::ScanCommand& command, scanner::TreeVisitor& visitor) const {
  scanner::WalkPlace(fd_.fd, folder_, command, visitor);
}

CheckedFile WalkedPlace::Checked(const Entry& entry) const {
  // A path shorter than prefix_ would make substr throw.
  std::string_view beneath = std::string_view(entry.path).substr(prefix_);
  return {fd_.fd, absolute_, beneath, entry.device, entry.inode};
}

}  // namespace clamav
