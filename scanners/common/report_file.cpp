#include "scanners/common/report_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "scanners/common/descriptor.h"
#include "scanners/common/file_bytes.h"

namespace scanner {

namespace {

constexpr int MostTemporaryNames = 100;
constexpr size_t LongestKeptNameBytes = 200;  // of the report's name in its temporary's
constexpr mode_t ReportMode = 0666;           // less the umask, as any new file
// Enough of a file to hold a "Checking FOLDER" line of the longest shown folder and the banner's
// first words after it.
constexpr size_t ReportStartBytes = 2048;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

// The first bytes of the file `name`, read through a descriptor that is checked to be the file
// that was looked at (O_NONBLOCK: should a FIFO have taken its place, the open does not wait).
std::optional<std::string> StartOf(int folder, const char* name, const struct stat& looked) {
  Descriptor fd(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened = {};
  if (fd.fd < 0 || fstat(fd.fd, &opened) != 0 || !SameFile(opened, looked) ||
      !S_ISREG(opened.st_mode))
    return std::nullopt;
  std::string start(ReportStartBytes, '\0');
  size_t got = 0;
  while (got < start.size()) {
    ssize_t read = pread(fd.fd, start.data() + got, start.size() - got, off_t(got));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return std::nullopt;
    if (read == 0) break;
    got += size_t(read);
  }
  start.resize(got);
  return start;
}

// Empty, or the banner's first words, or a "Checking FOLDER" line followed by them.
bool IsReportStart(std::string_view start) {
  if (start.empty() || start.starts_with(ReportFirstWords)) return true;
  if (!start.starts_with(CheckingWords)) return false;
  size_t lineEnd = start.find("\r\n");
  return lineEnd != std::string_view::npos &&
         start.substr(lineEnd + 2).starts_with(ReportFirstWords);
}

// Why the existing `name` must not be replaced by a report; nullopt when it is a previous one.
std::optional<std::string> Refusal(int folder, const char* name, const struct stat& found) {
  if (S_ISLNK(found.st_mode)) return "it is a symbolic link, not a file of its own";
  if (!S_ISREG(found.st_mode)) return "it is " + KindOf(found.st_mode) + ", not a regular file";
  if (found.st_nlink > 1)
    return "it is a file with " + std::to_string(found.st_nlink) +
           " hard links, not one of its own";
  if (found.st_uid != geteuid()) return "it belongs to another user";
  std::optional<std::string> start = StartOf(folder, name, found);
  if (!start) return "it changed while it was looked at";
  if (!IsReportStart(*start))
    return "it holds something else than a report (a report starts with \"" +
           std::string(CheckingWords) + "\" or \"" + std::string(ReportFirstWords) + "\")";
  return std::nullopt;
}

std::string TemporaryName(const std::string& name) {
  constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
    static unsigned counter = 0;
    unsigned seed = unsigned(getpid()) * 2654435761u + ++counter;
    for (unsigned char& byte : random)
      byte = (seed = seed * 1103515245u + 12345u) >> 16;
  }
  std::string temporary = "." + name.substr(0, LongestKeptNameBytes) + ".";
  for (unsigned char byte : random)
    temporary += Letters[byte % Letters.size()];
  return temporary;
}

// Gives `from` the name `to` only if that name is free: RENAME_NOREPLACE where the file system
// has it, else a hard link, which never replaces either.
bool TakeFreeName(int folder, const char* from, const char* to) {
  if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (linkat(folder, from, folder, to, 0) != 0) return false;
  unlinkat(folder, from, 0);
  return true;
}

// The folder part of a report's name and the name in it.
struct NameParts {
  std::string folder;
  std::string base;
};

NameParts SplitName(const std::string& name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

bool NamesAFolder(const std::string& base) {
  return base.empty() || base == "." || base == "..";
}

}  // namespace

std::optional<struct stat> PreviousReport(const std::string& name) {
  auto [folderName, base] = SplitName(name);
  if (NamesAFolder(base)) return std::nullopt;
  Descriptor folder(open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat found = {};
  if (folder.fd < 0 || fstatat(folder.fd, base.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0 ||
      Refusal(folder.fd, base.c_str(), found))
    return std::nullopt;
  return found;
}

std::optional<std::string> ReplaceReport(const std::string& name, std::string_view text) {
  auto [folderName, base] = SplitName(name);
  if (NamesAFolder(base)) return "it names a folder";
  Descriptor folder(open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0) return "cannot open its folder: " + Error();

  struct stat found = {};
  bool exists = fstatat(folder.fd, base.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return Error();
  if (exists) {
    if (std::optional<std::string> refusal = Refusal(folder.fd, base.c_str(), found))
      return refusal;
  }

  std::string temporary;
  Descriptor written;
  for (int attempt = 0; attempt < MostTemporaryNames && written.fd < 0; ++attempt) {
    temporary = TemporaryName(base);
    written.fd = openat(folder.fd, temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ReportMode);
    if (written.fd < 0 && errno != EEXIST) return "cannot write into its folder: " + Error();
  }
  if (written.fd < 0) return "no free name for its temporary file";
  // A previous report keeps its permissions.
  bool done = (!exists || fchmod(written.fd, found.st_mode & ReportMode) == 0) &&
              WriteAll(written.fd, text) && fsync(written.fd) == 0;
  std::string why = done ? "" : Error();
  if (done) {
    // A new name is taken only if it is still free. An old one is looked at again just before
    // the rename: what might take its place after that loses only the name, since a rename
    // never writes into the file that a name held.
    struct stat now = {};
    if (!exists) {
      done = TakeFreeName(folder.fd, temporary.c_str(), base.c_str());
      if (!done) why = errno == EEXIST ? "it appeared while the report was written" : Error();
    } else if (fstatat(folder.fd, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
               !SameFile(now, found) || now.st_nlink != 1) {
      done = false;
      why = "it changed while the report was written";
    } else {
      done = renameat(folder.fd, temporary.c_str(), folder.fd, base.c_str()) == 0;
      if (!done) why = Error();
    }
  }
  if (!done) {
    unlinkat(folder.fd, temporary.c_str(), 0);
    return why;
  }
  fsync(folder.fd);
  return std::nullopt;
}

}  // namespace scanner
