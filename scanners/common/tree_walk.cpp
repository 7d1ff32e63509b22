#include "scanners/common/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace scanner {

namespace fs = std::filesystem;

namespace {

constexpr rlim_t FewestKeptFolders = 4;
constexpr rlim_t MostKeptFolders = 128;
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct PseudoKind {
  decltype(statfs::f_type) magic;
  const char* name;
};
// The kernel's file systems whose files are views of its state, not stored bytes.
constexpr PseudoKind PseudoKinds[] = {
    {PROC_SUPER_MAGIC, "proc"},       {SYSFS_MAGIC, "sysfs"},
    {DEBUGFS_MAGIC, "debugfs"},       {TRACEFS_MAGIC, "tracefs"},
    {SECURITYFS_MAGIC, "securityfs"}, {CGROUP_SUPER_MAGIC, "cgroup"},
    {CGROUP2_SUPER_MAGIC, "cgroup2"}, {BPF_FS_MAGIC, "bpf"},
    {PSTOREFS_MAGIC, "pstore"},       {EFIVARFS_MAGIC, "efivarfs"},
    {SELINUX_MAGIC, "selinuxfs"},     {SMACK_MAGIC, "smackfs"},
    {0x62656570, "configfs"},         {0x65735543, "fusectl"},
    {0x42494e4d, "binfmt_misc"},      {0x19800202, "mqueue"},
};

struct Folder {
  std::string name;  // in the folder above; empty for the place
  dev_t device = 0;
  ino_t inode = 0;
  int fd = -1;            // -1 while closed to spare descriptors
  size_t pathLength = 0;  // of the walk's path up to this folder
  const char* pseudo = nullptr;
  std::vector<std::string> entries;
  size_t next = 0;  // the first entry not yet visited
};

bool IsFolder(int fd, dev_t device, ino_t inode) {
  struct stat status = {};
  return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_dev == device &&
         status.st_ino == inode;
}

// The names in the folder, in byte order; false when the listing broke off (what was read is
// kept). Through a duplicate, since closedir closes the descriptor it is given.
bool List(int fd, std::vector<std::string>& names) {
  int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* listing = copy < 0 ? nullptr : fdopendir(copy);
  if (listing == nullptr) {
    if (copy >= 0) close(copy);
    return false;
  }
  bool complete = true;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing);
    if (entry == nullptr) {
      complete = errno == 0;
      break;
    }
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end());
  return complete;
}

class Walk {
 public:
  explicit Walk(TreeVisitor& visitor) : visitor_(visitor), kept_(KeptFolders()) {}
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk() {
    for (const Folder& folder : folders_)
      if (folder.fd >= 0) close(folder.fd);
  }

  void Run(int place, const fs::path& root) {
    path_ = root.string();
    int fd = place < 0 ? -1 : fcntl(place, F_DUPFD_CLOEXEC, 0);
    struct stat status = {};
    if (fd < 0 || fstat(fd, &status) != 0) {
      if (fd >= 0) close(fd);
      return visitor_.Unreadable(path_);
    }
    Enter(fd, "", status);
    while (!folders_.empty() && !visitor_.Stopped()) {
      Folder& folder = folders_.back();
      if (folder.fd < 0 || folder.next == folder.entries.size()) {
        Leave();
      } else {
        Visit(folder.fd, folder.entries[folder.next++]);
      }
    }
  }

 private:
  // The folders open below the place are those from lowestOpen_ to the deepest.
  size_t OpenBelowPlace() const { return folders_.size() - lowestOpen_; }

  void Enter(int fd, std::string name, const struct stat& status) {
    Folder folder;
    folder.name = std::move(name);
    folder.device = status.st_dev;
    folder.inode = status.st_ino;
    folder.fd = fd;
    folder.pathLength = path_.size();
    folder.pseudo = PseudoFileSystem(fd);
    if (!List(fd, folder.entries)) visitor_.Unreadable(path_);
    folders_.push_back(std::move(folder));
  }

  void Visit(int fd, std::string name) {
    size_t length = path_.size();
    if (!path_.ends_with('/')) path_ += '/';
    path_ += name;
    struct stat status = {};
    const char* pseudo = folders_.back().pseudo;
    WalkEntry entry = {fd, name.c_str(), path_, status, pseudo};
    if (fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      visitor_.Unreadable(path_);
    } else if (S_ISLNK(status.st_mode)) {
      visitor_.Link(entry);
    } else if (S_ISDIR(status.st_mode)) {
      if (Descend(fd, std::move(name), status)) return;  // the path stays the folder's
    } else if (S_ISREG(status.st_mode) && pseudo != nullptr) {
      visitor_.PseudoFile(entry);
    } else if (S_ISREG(status.st_mode)) {
      visitor_.RegularFile(entry);
    } else {
      visitor_.SpecialFile(entry);
    }
    path_.resize(length);
  }

  bool Descend(int parent, std::string name, const struct stat& status) {
    // The place and the folder above the new one stay open; the shallowest other one makes room.
    if (OpenBelowPlace() + 1 > kept_ && lowestOpen_ + 1 < folders_.size()) {
      close(folders_[lowestOpen_].fd);
      folders_[lowestOpen_++].fd = -1;
    }
    int fd = openat(parent, name.c_str(), FolderFlags);
    if (fd >= 0 && !IsFolder(fd, status.st_dev, status.st_ino)) {
      close(fd);
      fd = -1;  // replaced since it was looked at
    }
    if (fd < 0) {
      visitor_.Unreadable(path_);
      return false;
    }
    Enter(fd, std::move(name), status);
    return true;
  }

  void Leave() {
    size_t at = folders_.size() - 1;
    int fd = folders_[at].fd;
    if (at > 0 && folders_[at - 1].fd < 0) Reopen(at - 1, fd);
    if (fd >= 0) close(fd);
    folders_.pop_back();
    if (!folders_.empty()) path_.resize(folders_.back().pathLength);
    lowestOpen_ = std::min(lowestOpen_, std::max<size_t>(folders_.size(), 1));
  }

  // Opens folders_[i] again, from the folder below it when that is open, else by its names from
  // the nearest open folder above. A folder that cannot be found again is named and left.
  void Reopen(size_t i, int below) {
    Folder& folder = folders_[i];
    int fd = below >= 0 ? openat(below, "..", FolderFlags) : -1;
    if (fd >= 0 && !IsFolder(fd, folder.device, folder.inode)) {
      close(fd);
      fd = -1;
    }
    if (fd < 0) fd = OpenByNames(i);
    folder.fd = fd;
    lowestOpen_ = i;
    if (fd < 0) {
      folder.next = folder.entries.size();
      visitor_.Unreadable(path_.substr(0, folder.pathLength));
    }
  }

  int OpenByNames(size_t i) {
    size_t from = i;
    while (folders_[from].fd < 0)
      --from;  // the place is always open
    int fd = folders_[from].fd;
    for (size_t step = from + 1; step <= i && fd >= 0; ++step) {
      int next = openat(fd, folders_[step].name.c_str(), FolderFlags);
      if (next >= 0 && !IsFolder(next, folders_[step].device, folders_[step].inode)) {
        close(next);
        next = -1;
      }
      if (fd != folders_[from].fd) close(fd);
      fd = next;
    }
    return fd;
  }

  TreeVisitor& visitor_;
  size_t kept_;
  std::vector<Folder> folders_;  // the place, then each folder down to the one being walked
  std::string path_;             // of the entry or folder being walked
  size_t lowestOpen_ = 1;
};

}  // namespace

size_t KeptFolders() {
  rlimit limit = {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return MostKeptFolders;
  return size_t(std::clamp(limit.rlim_cur / 4, FewestKeptFolders, MostKeptFolders));
}

void WalkTree(const fs::path& root, TreeVisitor& visitor) {
  // The place itself may be a link: the user named it.
  int place = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  WalkTree(place, root, visitor);
  if (place >= 0) close(place);
}

void WalkTree(int place, const fs::path& root, TreeVisitor& visitor) {
  Walk(visitor).Run(place, root);
}

const char* PseudoFileSystem(int fd) {
  struct statfs status = {};
  if (fstatfs(fd, &status) != 0) return nullptr;
  for (const PseudoKind& kind : PseudoKinds)
    if (status.f_type == kind.magic) return kind.name;
  return nullptr;
}

}  // namespace scanner
