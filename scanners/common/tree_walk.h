// The files a scan looks at: a folder tree walked in name order, links never followed, so that a
// loop of links or a link out of the tree cannot take the scan elsewhere. What the walk meets
// goes to the visitor; it stops as soon as the visitor says so.
#pragma once

#include <filesystem>

namespace scanner {

class TreeVisitor {
 public:
  virtual ~TreeVisitor() = default;
  virtual void RegularFile(const std::filesystem::path& path) = 0;
  virtual void Link(const std::filesystem::path& path) = 0;
  // A FIFO, device or socket: reading it could block or never end.
  virtual void SpecialFile(const std::filesystem::path& path) = 0;
  // A folder whose entries cannot be listed.
  virtual void UnreadableFolder(const std::filesystem::path& path) = 0;
  virtual bool Stopped() const { return false; }
};

void WalkTree(const std::filesystem::path& root, TreeVisitor& visitor);

}  // namespace scanner
