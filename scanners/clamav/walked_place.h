// The place as a scan walks it and as its moves find its files again: one descriptor of the
// folder for both, so that a move never looks outside the folder that was walked. The place
// itself may be a link: the user named it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/quarantine.h"
#include "scanners/common/descriptor.h"
#include "scanners/common/scan_command.h"
#include "scanners/common/tree_walk.h"

namespace clamav {

class WalkedPlace {
 public:
  explicit WalkedPlace(const std::filesystem::path& folder);

  void Walk(const scanner::ScanCommand& command, scanner::TreeVisitor& visitor) const;
  // The entry's file as a move finds it again; valid while the entry is.
  CheckedFile Checked(const Entry& entry) const;

 private:
  scanner::Descriptor fd_;
  std::filesystem::path folder_;
  std::string absolute_;  // for the quarantine's record
  size_t prefix_;         // the bytes of each path before the part beneath the place
};

}  // namespace clamav
