// Trees deeper than a path can name (PATH_MAX, 4096 bytes), made and removed by descriptors: the
// path-based calls of std::filesystem fail on them with ENAMETOOLONG, remove_all included.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scanner_test {

constexpr int TestFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Writes `bytes` as the file `name` in the folder `folder`.
inline void PutAt(int folder, const std::string& name, std::string_view bytes) {
  int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << name;
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fd);
}

// Makes `depth` folders named `name`, each in the one before, under the existing folder `top`,
// and calls `each` with every folder's descriptor and its depth (1 for the first), the deepest
// last. One descriptor is open at a time.
inline void MakeChain(const std::filesystem::path& top, size_t depth, const std::string& name,
                      const std::function<void(int folder, size_t level)>& each) {
  int fd = open(top.c_str(), TestFolderFlags);
  ASSERT_GE(fd, 0) << top;
  for (size_t level = 1; level <= depth; ++level) {
    ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0) << "at depth " << level;
    int next = openat(fd, name.c_str(), TestFolderFlags);
    close(fd);
    ASSERT_GE(next, 0) << "at depth " << level;
    fd = next;
    each(fd, level);
  }
  close(fd);
}

// Removes `top` and everything in it, however deep, one descriptor at a time: down into a
// folder that is left, back up through ".." once it is empty.
inline void RemoveTree(const std::filesystem::path& top) {
  int fd = open(top.c_str(), TestFolderFlags);
  if (fd < 0) {
    unlink(top.c_str());
    return;
  }
  std::vector<std::string> below;  // the names from `top` down to the folder `fd`
  for (;;) {
    std::vector<std::string> names;
    if (DIR* listing = fdopendir(fcntl(fd, F_DUPFD_CLOEXEC, 0))) {
      while (const dirent* entry = readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
      }
      closedir(listing);
    }
    std::string folder;
    for (const std::string& name : names) {
      struct stat status = {};
      if (fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode))
        folder = name;
      else
        unlinkat(fd, name.c_str(), 0);
    }
    int next = -1;
    if (!folder.empty()) {
      fchmodat(fd, folder.c_str(), 0700, 0);  // a folder that a test closed
      next = openat(fd, folder.c_str(), TestFolderFlags);
    }
    if (next >= 0) {
      below.push_back(folder);
    } else {
      if (!folder.empty() || below.empty()) break;  // one that cannot be entered, or the top
      next = openat(fd, "..", TestFolderFlags);
      if (next < 0) break;
      if (unlinkat(next, below.back().c_str(), AT_REMOVEDIR) != 0) {
        close(next);
        break;  // something in it could not go: leave the rest to remove_all
      }
      below.pop_back();
    }
    close(fd);
    fd = next;
  }
  close(fd);
  std::error_code error;
  std::filesystem::remove_all(top, error);  // what is left is shallow
}

}  // namespace scanner_test
