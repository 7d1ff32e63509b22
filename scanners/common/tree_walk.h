// The files a scan looks at: a folder tree walked in name order, links never followed, so that a
// loop of links or a link out of the tree cannot take the scan elsewhere. The walk goes as deep
// as the tree does: each folder is opened relative to the descriptor of the one that holds it
// (O_NOFOLLOW | O_DIRECTORY), each entry looked at with fstatat, and a file is read through its
// folder's descriptor, so that no limit on the length of a path applies. What the walk meets
// goes to the visitor, in name order, each folder's entries before the next entry of the folder
// above; it stops as soon as the visitor says so.
//
// Descriptors: a tree thousands of folders deep must not take one each (1024 by default is all a
// process has). The walk keeps the place and the deepest KeptFolders() folders open; on the way
// back up, a folder that was closed is opened again through ".." of the one below it, and taken
// only if it is the very folder (device and inode) that was first opened, else again by its names
// from the place, each checked the same way. A folder that cannot be found again (the tree was
// moved while it was walked) is named as unreadable, and the rest of it is not walked.
//
// A file of the kernel's pseudo file systems (proc, sysfs and the like, as statfs tells them) is
// no file to read: its size means nothing and some never end (/proc/self/pagemap), so it goes to
// the visitor as such, never as a regular file.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace scanner {

// An entry as the walk meets it; valid during the call only.
struct WalkEntry {
  int folder;                    // the descriptor of the folder that holds it
  const char* name;              // its name there
  const std::string& path;       // from the place: "PLACE/sub/name", for showing and for engines
  const struct stat& status;     // fstatat's, of the link itself for a link
  const char* pseudoFileSystem;  // the name of the pseudo file system that holds it, or null
};

class TreeVisitor {
 public:
  virtual ~TreeVisitor() = default;
  virtual void RegularFile(const WalkEntry& entry) = 0;
  virtual void Link(const WalkEntry& entry) = 0;
  // A FIFO, device or socket: reading it could block or never end.
  virtual void SpecialFile(const WalkEntry& entry) = 0;
  // A regular file of a pseudo file system (entry.pseudoFileSystem).
  virtual void PseudoFile(const WalkEntry& entry) = 0;
  // A folder that cannot be opened or listed (or found again), or an entry that cannot be
  // looked at.
  virtual void Unreadable(const std::string& path) = 0;
  virtual bool Stopped() const { return false; }
};

// How many folders below the place the walk keeps open: a quarter of RLIMIT_NOFILE, at least 4,
// at most 128.
size_t KeptFolders();

void WalkTree(const std::filesystem::path& root, TreeVisitor& visitor);
// The same from a descriptor of the place that the caller keeps (the walk takes a copy of it),
// `root` its path as the entries' paths begin.
void WalkTree(int place, const std::filesystem::path& root, TreeVisitor& visitor);

// The name of the pseudo file system that holds `fd`, or null for a file system of files.
const char* PseudoFileSystem(int fd);

}  // namespace scanner
