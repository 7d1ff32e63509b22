#include "scanners/clamav/quarantine.h"
#include "scanners/common/descriptor.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr int MaxNames = 10000;  // "NAME", "NAME.1", ... "NAME.9999"
constexpr size_t ChunkBytes = 65536;
constexpr mode_t KeptModeBits = 0666;  // no execute, set-user-ID or set-group-ID bits

using scanner::Descriptor;
using scanner::Error;

std::optional<fs::path> FromVariable(const char* name, const fs::path& below) {
  const char* value = std::getenv(name);
  // The XDG rules ignore a relative XDG_DATA_HOME; HOME is taken as it is.
  if (value == nullptr || *value == 0) return std::nullopt;
  return below.empty() ? fs::path(value) : fs::path(value) / below;
}

// Opens the folder, making it and any missing parents 0700 first.
int OpenFolder(const fs::path& folder, std::string& error) {
  fs::path made;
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
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

fs::path ParentOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The removal or arrival of a name is durable only once its folder is synced.
void SyncFolder(const fs::path& folder) {
  Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.fd >= 0) fsync(fd.fd);
}

std::string Candidate(const std::string& base, int n) {
  return n == 0 ? base : base + "." + std::to_string(n);
}

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t wrote = write(fd, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= size_t(wrote);
  }
  return true;
}

ssize_t ReadSome(int fd, char* buffer, size_t size, off_t at) {
  ssize_t got;
  while ((got = pread(fd, buffer, size, at)) < 0 && errno == EINTR) {
  }
  return got;
}

bool CopyBytes(int from, int to) {
  std::vector<char> buffer(ChunkBytes);
  for (off_t at = 0;;) {
    ssize_t got = ReadSome(from, buffer.data(), buffer.size(), at);
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(to, buffer.data(), size_t(got))) return false;
    at += got;
  }
}

// The copy holds the very bytes of the original, read back from both.
bool SameBytes(int a, int b) {
  std::vector<char> left(ChunkBytes), right(ChunkBytes);
  for (off_t at = 0;;) {
    ssize_t gotLeft = ReadSome(a, left.data(), left.size(), at);
    if (gotLeft < 0) return false;
    // Read the other up to the same length: a short read is no difference.
    ssize_t gotRight = 0;
    while (gotRight < gotLeft) {
      ssize_t got = ReadSome(b, right.data() + gotRight, size_t(gotLeft - gotRight), at + gotRight);
      if (got <= 0) break;
      gotRight += got;
    }
    if (gotRight != gotLeft || std::memcmp(left.data(), right.data(), size_t(gotLeft)) != 0)
      return false;
    if (gotLeft == 0) return ReadSome(b, right.data(), 1, at) == 0;
    at += gotLeft;
  }
}

Quarantined Failed(std::string error, fs::path destination = {}) {
  return {MoveResult::Failed, std::move(destination), std::move(error)};
}

Quarantined Copy(const fs::path& file, int folder, const fs::path& folderPath,
                 const std::string& base) {
  Descriptor from(open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat before = {};
  if (from.fd < 0 || fstat(from.fd, &before) != 0) return Failed(Error());
  if (!S_ISREG(before.st_mode)) return Failed("it is no longer a file");
  for (int n = 0; n < MaxNames; ++n) {
    std::string name = Candidate(base, n);
    Descriptor to(
        openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.fd < 0 && errno == EEXIST) continue;
    if (to.fd < 0) return Failed("cannot write into the quarantine: " + Error());
    struct stat after = {};
    bool copied = CopyBytes(from.fd, to.fd) && fchmod(to.fd, before.st_mode & KeptModeBits) == 0 &&
                  fsync(to.fd) == 0;
    std::string error = copied ? "" : Error();
    if (copied) {
      Descriptor check(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      copied = check.fd >= 0 && SameBytes(from.fd, check.fd) && fstat(from.fd, &after) == 0 &&
               after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
               after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
      if (!copied) error = "it changed while it was copied";
    }
    if (!copied) {
      unlinkat(folder, name.c_str(), 0);
      return Failed(error);
    }
    fsync(folder);
    fs::path destination = folderPath / name;
    // Unlink the name only if it still is the file that was copied.
    struct stat now = {};
    if (lstat(file.c_str(), &now) != 0 || !SameFile(now, before))
      return Failed("it was replaced while it was copied; the copy is " + destination.string(),
                    destination);
    if (unlink(file.c_str()) != 0)
      return Failed(
          "copied to " + destination.string() + ", but the original cannot be removed: " + Error(),
          destination);
    SyncFolder(ParentOf(file));
    return {MoveResult::Moved, destination, {}};
  }
  return Failed("no free name for it in the quarantine");
}

}  // namespace

std::optional<fs::path> QuarantineFolder() {
  std::optional<fs::path> folder = FromVariable("KELVORIN_QUARANTINE", {});
  if (const char* data = std::getenv("XDG_DATA_HOME"); !folder && data != nullptr && *data == '/')
    folder = fs::path(data) / "kelvorin" / "quarantine";
  if (!folder)
    folder = FromVariable("HOME", fs::path(".local") / "share" / "kelvorin" / "quarantine");
  if (!folder) return std::nullopt;
  std::error_code error;
  fs::path absolute = fs::absolute(*folder, error);
  return (error ? *folder : absolute).lexically_normal();
}

Quarantined MoveToQuarantine(const fs::path& file, const fs::path& folderPath,
                             const FileIdentity& checked, MoveMethod method) {
  struct stat status = {}, parent = {}, quarantine = {};
  if (lstat(file.c_str(), &status) != 0) return Failed(Error());
  if (!S_ISREG(status.st_mode)) return Failed("it is no longer a file");
  if (status.st_dev != checked.device || status.st_ino != checked.inode)
    return Failed("it is no longer the file that was checked");
  std::string error;
  Descriptor folder(OpenFolder(folderPath, error));
  if (folder.fd < 0) return Failed(error);
  if (fstat(folder.fd, &quarantine) == 0 && stat(ParentOf(file).c_str(), &parent) == 0 &&
      SameFile(parent, quarantine))
    return {MoveResult::AlreadyThere, file, {}};

  std::string base = file.filename().string();
  if (method == MoveMethod::Copy) return Copy(file, folder.fd, folderPath, base);
  for (int n = 0; n < MaxNames; ++n) {
    std::string name = Candidate(base, n);
    if (renameat2(AT_FDCWD, file.c_str(), folder.fd, name.c_str(), RENAME_NOREPLACE) == 0) {
      // The owner's bits are the owner's to change: a file of another user keeps its mode,
      // though the quarantine's own 0700 still keeps everyone else from running it.
      Descriptor moved(openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
      struct stat now = {};
      if (moved.fd >= 0 && fstat(moved.fd, &now) == 0) fchmod(moved.fd, now.st_mode & KeptModeBits);
      fsync(folder.fd);
      SyncFolder(ParentOf(file));
      return {MoveResult::Moved, folderPath / name, {}};
    }
    if (errno == EEXIST) continue;
    // Another file system, or one that cannot rename without replacing.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS)
      return Copy(file, folder.fd, folderPath, base);
    return Failed(Error());
  }
  return Failed("no free name for it in the quarantine");
}

}  // namespace clamav
