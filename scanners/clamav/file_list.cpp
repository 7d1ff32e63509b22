#include "scanners/clamav/file_list.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "scanners/common/file_bytes.h"

namespace clamav {

namespace {

constexpr size_t ChunkBytes = 65536;

}  // namespace

FileList::~FileList() {
  if (fd_ >= 0) close(fd_);
}

bool FileList::Listable(const std::string& path) {
  return path.find('\n') == std::string::npos && !path.ends_with('\r');
}

bool FileList::Write(const std::vector<std::string_view>& paths) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder != nullptr && *folder == '/' ? folder : "/tmp") +
                        "/kelvorin-clamscan-XXXXXX";
  // mkstemp makes the file 0600 and never opens one that is already there.
  fd_ = mkstemp(pattern.data());
  if (fd_ < 0) return false;
  unlink(pattern.c_str());
  // A chunk at a time: a million paths need not be held a second time.
  std::string text;
  for (std::string_view path : paths) {
    text.append(path).push_back('\n');
    if (text.size() >= ChunkBytes && !scanner::WriteAll(fd_, text)) return false;
    if (text.size() >= ChunkBytes) text.clear();
  }
  return scanner::WriteAll(fd_, text);
}

std::string FileList::ChildName() const {
  // "self" is whichever process opens the name, so the child must hold the descriptor under the
  // same number.
  return "/proc/self/fd/" + std::to_string(fd_);
}

}  // namespace clamav
