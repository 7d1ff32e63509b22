/*
 * Writes the paths into a nameless temporary file that lasts as long as a descriptor to it is
 * open. Write must succeed before ChildName or Descriptor is of use, and the FileList must live
 * until the child has opened the list.
 */
#include "scanners/clamav/file_list.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace clamav {

FileList::~FileList() {
  if (fd_ >= 0) close(fd_);
}

bool FileList::Listable(const std::string& path) {
  return path.find('\n') == std::string::npos && !path.ends_with('\r');
}

bool FileList::Write(const std::vector<std::string>& paths) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder != nullptr && *folder == '/' ? folder : "/tmp") +
                        "/kelvorin-clamscan-XXXXXX";
  // mkstemp makes the file 0600 and never opens one that is already there.
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) return false;
  // mkstemp has put the real name into pattern, so this removes the file just made.
  unlink(pattern.c_str());
  std::string text;
  for (const std::string& path : paths)
    text += path + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t wrote = write(fd_, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}

std::string FileList::ChildName() const {
  // "self" is whichever process opens the name, so the child must hold the descriptor under the
  // same number.
  return "/proc/self/fd/" + std::to_string(fd_);
}

}  // namespace clamav
