#include "scanners/clamav/quarantine.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "scanners/clamav/quarantine_record.h"
#include "scanners/common/descriptor.h"
#include "scanners/common/file_bytes.h"

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr int MaxNames = 10000;        // "NAME", "NAME.1", ... "NAME.9999"
constexpr mode_t KeptModeBits = 0666;  // no execute, set-user-ID or set-group-ID bits
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr std::string_view ChangedWhy = "it changed while it was checked";

using scanner::Descriptor;
using scanner::Error;

std::optional<fs::path> FromVariable(const char* name, const fs::path& below) {
  const char* value = std::getenv(name);
  // The XDG rules ignore a relative XDG_DATA_HOME; HOME is taken as it is.
  if (value == nullptr || *value == 0) return std::nullopt;
  // Joining an empty path would add a trailing slash, so it is left out.
  return below.empty() ? fs::path(value) : fs::path(value) / below;
}

// Opens the folder, making it and any missing parents 0700 first.
int OpenFolder(const fs::path& folder, std::string& error) {
  fs::path made;
  // The path grows part by part: "/a/b" tries "/", "/a" and "/a/b". Folders that exist give EEXIST
  // and keep their mode.
  for (const fs::path& part : folder) {
    made /= part;
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the quarantine " + made.string() + ": " + Error();
      return -1;
    }
  }
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) error = "cannot open the quarantine " + folder.string() + ": " + Error();
  return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  // An inode number is unique only within its device, so both must match.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsChecked(const struct stat& status, const CheckedFile& file) {
  return S_ISREG(status.st_mode) && status.st_dev == file.device && status.st_ino == file.inode;
}

// The folder that holds the file, opened from the place one name at a time, none of them a link,
// and the file's name in it. -1 when a step is missing or no folder (a link among them).
int OpenHoldingFolder(const CheckedFile& file, std::string& name) {
  std::string_view rest = file.beneath;
  int fd = fcntl(file.place, F_DUPFD_CLOEXEC, 0);
  for (size_t slash; fd >= 0 && (slash = rest.find('/')) != std::string_view::npos;
       rest.remove_prefix(slash + 1)) {
    std::string step(rest.substr(0, slash));
    int next = step == ".." ? -1 : openat(fd, step.c_str(), FolderFlags);
    close(fd);
    fd = next;
  }
  name = rest;
  return fd;
}

// The name in the quarantine for the n-th try: the file's own, then NAME.1, NAME.2, ..., the
// name cut (at a character's start) so that the suffix fits the file system's limit.
std::string Candidate(std::string_view base, int n) {
  std::string suffix = n == 0 ? "" : "." + std::to_string(n);
  size_t room = NAME_MAX - suffix.size();
  if (base.size() > room) {
    while (room > 0 && (uint8_t(base[room]) & 0xC0) == 0x80)
      --room;
    base = base.substr(0, room);
  }
  return std::string(base) + suffix;
}

Quarantined Failed(std::string error, fs::path destination = {}) {
  // A destination is given only when a complete copy stays in the quarantine although the move
  // failed.
  return {MoveResult::Failed, std::move(destination), std::move(error)};
}

Quarantined Changed() {
  return {MoveResult::Changed, {}, std::string(ChangedWhy)};
}

struct Destination {
  int folder;
  const fs::path& path;
};

// The copy of the file opened as `from`, under a free name, with the very bytes of it, or
// nothing left behind.
Quarantined CopyInto(int from, const struct stat& before, const Destination& quarantine,
                     std::string_view base, std::string& name) {
  for (int n = 0; n < MaxNames; ++n) {
    name = Candidate(base, n);
    if (name == RecordsName) continue;
    Descriptor to(openat(quarantine.folder, name.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.fd < 0 && errno == EEXIST) continue;
    if (to.fd < 0) return Failed("cannot write into the quarantine: " + Error());
    struct stat after = {};
    bool copied = scanner::CopyBytes(from, to.fd) &&
                  fchmod(to.fd, before.st_mode & KeptModeBits) == 0 && fsync(to.fd) == 0;
    std::string error = copied ? "" : Error();
    if (copied) {
      copied = scanner::SameBytes(from, to.fd) && fstat(from, &after) == 0 &&
               after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
               after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
      if (!copied) error = "it changed while it was copied";
    }
    if (!copied) {
      unlinkat(quarantine.folder, name.c_str(), 0);
      return Failed(error);
    }
    fsync(quarantine.folder);
    return {MoveResult::Moved, quarantine.path / name, {}};
  }
  return Failed("no free name for it in the quarantine");
}

// A copy, then the name unlinked: what another file system needs, and what a file with other
// hard links gets, since a rename would take the inode that its other names share.
Quarantined Copy(int holding, const std::string& file, const CheckedFile& checked,
                 const Destination& quarantine, std::string& name) {
  Descriptor from(openat(holding, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat before = {};
  if (from.fd < 0 || fstat(from.fd, &before) != 0) return Failed(Error());
  if (!IsChecked(before, checked)) return Changed();
  Quarantined copied = CopyInto(from.fd, before, quarantine, file, name);
  if (copied.result != MoveResult::Moved) return copied;
  // Unlink the name only if it still is the file that was copied.
  struct stat now = {};
  if (fstatat(holding, file.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, before))
    return Failed("it was replaced while it was copied; the copy is " + copied.destination.string(),
                  copied.destination);
  if (unlinkat(holding, file.c_str(), 0) != 0)
    return Failed("copied to " + copied.destination.string() +
                      ", but the original cannot be removed: " + Error(),
                  copied.destination);
  fsync(holding);
  return copied;
}

// A rename under a free name. The name is renamed back when what arrived is not the file that
// was checked, or has gained another link meanwhile; `fallBack` says that a copy must be made.
Quarantined Rename(int holding, const std::string& file, const CheckedFile& checked,
                   const Destination& quarantine, std::string& name, bool& fallBack) {
  for (int n = 0; n < MaxNames; ++n) {
    name = Candidate(file, n);
    if (name == RecordsName) continue;
    if (renameat2(holding, file.c_str(), quarantine.folder, name.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) continue;
      // Another file system, or one that cannot rename without replacing.
      fallBack = errno == EXDEV || errno == EINVAL || errno == ENOSYS;
      return Failed(Error());
    }
    struct stat arrived = {};
    if (fstatat(quarantine.folder, name.c_str(), &arrived, AT_SYMLINK_NOFOLLOW) != 0 ||
        !IsChecked(arrived, checked) || arrived.st_nlink != 1) {
      bool linked = IsChecked(arrived, checked);
      if (renameat2(quarantine.folder, name.c_str(), holding, file.c_str(), RENAME_NOREPLACE) != 0)
        return Failed(std::string(ChangedWhy) + "; it is in the quarantine as " + name,
                      quarantine.path / name);
      fallBack = linked;
      return Changed();
    }
    // The owner's bits are the owner's to change: a file of another user keeps its mode,
    // though the quarantine's own 0700 still keeps everyone else from running it.
    fchmodat(quarantine.folder, name.c_str(), arrived.st_mode & KeptModeBits, 0);
    fsync(quarantine.folder);
    fsync(holding);
    return {MoveResult::Moved, quarantine.path / name, {}};
  }
  return Failed("no free name for it in the quarantine");
}

}  // namespace

std::optional<fs::path> QuarantineFolder() {
  std::optional<fs::path> folder = FromVariable("KELVORIN_QUARANTINE", {});
  // An absolute XDG_DATA_HOME comes second, and HOME is used only when neither variable gave a
  // folder.
  if (const char* data = std::getenv("XDG_DATA_HOME"); !folder && data != nullptr && *data == '/')
    folder = fs::path(data) / "kelvorin" / "quarantine";
  if (!folder)
    folder = FromVariable("HOME", fs::path(".local") / "share" / "kelvorin" / "quarantine");
  if (!folder) return std::nullopt;
  std::error_code error;
  fs::path absolute = fs::absolute(*folder, error);
  return (error ? *folder : absolute).lexically_normal();
}

Quarantined MoveToQuarantine(const CheckedFile& file, const fs::path& folderPath,
                             std::string_view verdict, MoveMethod method) {
  std::string name;
  Descriptor holding(OpenHoldingFolder(file, name));
  struct stat status = {}, parent = {}, quarantine = {};
  if (holding.fd < 0)
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? Changed() : Failed(Error());
  if (fstatat(holding.fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Changed() : Failed(Error());
  if (!IsChecked(status, file)) return Changed();
  std::string error;
  Descriptor folder(OpenFolder(folderPath, error));
  if (folder.fd < 0) return Failed(error);
  if (fstat(folder.fd, &quarantine) == 0 && fstat(holding.fd, &parent) == 0 &&
      SameFile(parent, quarantine))
    return {MoveResult::AlreadyThere, {}, {}};

  Destination destination = {folder.fd, folderPath};
  std::string placed;
  bool copy = method == MoveMethod::Copy || status.st_nlink > 1;
  Quarantined moved;
  if (!copy) moved = Rename(holding.fd, name, file, destination, placed, copy);
  if (copy) moved = Copy(holding.fd, name, file, destination, placed);
  if (moved.result != MoveResult::Moved) return moved;

  std::string origin(file.placePath);
  if (!origin.ends_with('/')) origin += '/';
  QuarantineRecord record = {placed, origin.append(file.beneath), std::time(nullptr),
                             status.st_mode, std::string(verdict)};
  if (!AppendRecord(folder.fd, record))
    moved.error = "its record in the quarantine cannot be written: " + Error();
  return moved;
}

}  // namespace clamav
