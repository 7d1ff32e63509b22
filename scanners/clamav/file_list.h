// The list of files that clamscan is given (--file-list), one path a line. It lives in a private
// temporary file that is unlinked as soon as it is made: clamscan reads it through the open
// descriptor (/proc/self/fd/N), so no way out of the scanner, a kill included, leaves it behind,
// and no other user can read the names in it or put others there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace clamav {

class FileList {
 public:
  FileList() = default;
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;
  ~FileList();

  // A path with a line break cannot be one line of the list: clamscan would read it as two
  // names, and it drops a carriage return at a line's end.
  static bool Listable(const std::string& path);

  // Makes the file and writes the paths into it; false, with errno, when that fails.
  bool Write(const std::vector<std::string_view>& paths);
  // The name under which a child that inherits the descriptor opens the list.
  std::string ChildName() const;
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace clamav
