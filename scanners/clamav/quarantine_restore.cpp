/*
 * Lists the files in the quarantine and puts one back at the path its record names. Both entry
 * points open the folder, load the records and look up the latest one for a name; a restore then
 * goes through PutBack, which renames and turns to CopyBack only when a rename cannot do it. A
 * file already standing at the old path is not replaced. Records stay in the log after a restore,
 * so the list starts from the files present and not from the records. Results go out as lines
 * through the callback and as a return code that main passes on as the exit status.
 */
#include "scanners/clamav/quarantine_restore.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "scanners/clamav/quarantine_record.h"
#include "scanners/common/descriptor.h"
#include "scanners/common/file_bytes.h"
#include "scanners/common/shown_text.h"

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr int Done = 0;
constexpr int NotDone = 2;
// Set-user-ID, set-group-ID and sticky bits are not given back, though the record holds them:
// 04755 returns as 0755.
constexpr mode_t RestoredModeBits = 0777;
constexpr mode_t QuarantinedModeBits = 0666;

using scanner::Descriptor;
using scanner::Error;
using scanner::Printable;

// When a file was moved, as a list shows it.
std::string ShownTime(time_t when) {
  tm utc = {};
  char text[32] = "?";
  if (gmtime_r(&when, &utc) != nullptr)
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

// The latest record of `name`.
std::optional<QuarantineRecord> RecordOf(const std::vector<QuarantineRecord>& records,
                                         std::string_view name) {
  // Searched from the end because a name can be recorded twice: once its file is restored, the
  // name is free for a later one.
  auto found = std::find_if(records.rbegin(), records.rend(),
                            [&](const QuarantineRecord& record) { return record.name == name; });
  if (found == records.rend()) return std::nullopt;
  return *found;
}

// is_regular_file follows links, hence the separate symlink test. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name != RecordsName && entry.is_regular_file(error) && !entry.is_symlink(error))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Another file system: a new file made beside nothing, the bytes copied, synced and compared,
// and only then the quarantine's file unlinked.
std::optional<std::string> CopyBack(int quarantine, const std::string& name, int folder,
                                    const std::string& file, mode_t mode) {
  Descriptor from(openat(quarantine, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (from.fd < 0) return Error();
  // O_EXCL makes an existing file an error instead of overwriting it, and 0600 keeps other users
  // out until the bytes are compared and the mode is set.
  Descriptor to(
      openat(folder, file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (to.fd < 0) return errno == EEXIST ? "a file of that name is there now" : Error();
  if (!scanner::CopyBytes(from.fd, to.fd) || fsync(to.fd) != 0 ||
      !scanner::SameBytes(from.fd, to.fd) || fchmod(to.fd, mode) != 0) {
    // The reason is taken before unlinkat, which may change errno. The quarantine's file is still
    // untouched here.
    std::string why = Error();
    unlinkat(folder, file.c_str(), 0);
    return "it cannot be copied back: " + why;
  }
  // The new name is synced to its folder before the quarantine's copy goes, so that a crash
  // between the two leaves at least one of them.
  fsync(folder);
  unlinkat(quarantine, name.c_str(), 0);
  return std::nullopt;
}

// Puts the file back: nullopt when it is, else why not.
std::optional<std::string> PutBack(int quarantine, const QuarantineRecord& record) {
  fs::path origin(record.origin);
  std::string file = origin.filename().string();
  // The old folder must still exist; it is not made again.
  Descriptor folder(open(origin.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0)
    return "its folder " + Printable(origin.parent_path().string()) + ": " + Error();
  mode_t mode = record.mode & RestoredModeBits;
  // Its mode is given back inside the quarantine, which no one else can enter, so that the name
  // outside never has another.
  if (fchmodat(quarantine, record.name.c_str(), mode, 0) != 0) return Error();
  if (renameat2(quarantine, record.name.c_str(), folder.fd, file.c_str(), RENAME_NOREPLACE) == 0) {
    fsync(folder.fd);
    return std::nullopt;
  }
  // Saved because the fchmodat below may overwrite errno. That call takes the execute bits away
  // again, 0755 back to 0644, as the file is still in the quarantine.
  int error = errno;
  fchmodat(quarantine, record.name.c_str(), record.mode & QuarantinedModeBits, 0);
  if (error == EEXIST) return "a file of that name is there now";
  // EXDEV means another file system; EINVAL and ENOSYS can mean that renaming without replacing is
  // not supported. CopyBack sets the mode itself, so it gets the full one.
  if (error == EXDEV || error == EINVAL || error == ENOSYS)
    return CopyBack(quarantine, record.name, folder.fd, file, mode);
  // Error() words the current errno, so the rename's own is put back first.
  errno = error;
  return Error();
}

}  // namespace

int ListQuarantine(const fs::path& folder, const LineWriter& line) {
  Descriptor quarantine(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (quarantine.fd < 0) {
    line("No quarantine at " + Printable(folder.string()) + ": " + Error());
    return NotDone;
  }
  std::vector<QuarantineRecord> records = ReadRecords(quarantine.fd);
  std::vector<std::string> files = FilesIn(folder);
  line("The quarantine " + Printable(folder.string()) + " holds " + std::to_string(files.size()) +
       (files.size() == 1 ? " file" : " files"));
  for (const std::string& name : files) {
    std::optional<QuarantineRecord> record = RecordOf(records, name);
    // Such a file is still listed, but RestoreFromQuarantine refuses it for want of a path.
    if (!record) {
      line(Printable(name) + "\tno record of where it came from");
      continue;
    }
    line(Printable(name) + "\tfrom " + Printable(record->origin) + ", moved " +
         ShownTime(record->when) + ", infected: " + Printable(record->verdict));
  }
  return Done;
}

int RestoreFromQuarantine(const fs::path& folder, std::string_view name, const LineWriter& line) {
  std::string shown = Printable(name);
  Descriptor quarantine(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (quarantine.fd < 0) {
    line("No quarantine at " + Printable(folder.string()) + ": " + Error());
    return NotDone;
  }
  struct stat status = {};
  // Only a plain name is accepted, since a slash or ".." would lead the lookup out of the folder.
  // A link is not followed and so fails the test for a regular file.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == ".." ||
      name == RecordsName ||
      fstatat(quarantine.fd, std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode)) {
    line(shown + " is not in the quarantine (miravelt-clamav --list-quarantine lists it)");
    return NotDone;
  }
  // RecordOf returns a copy, so the record outlives the temporary vector it was found in.
  std::optional<QuarantineRecord> record = RecordOf(ReadRecords(quarantine.fd), name);
  if (!record) {
    line(shown + " is not restored: the quarantine has no record of where it came from");
    return NotDone;
  }
  // A value here is the reason for failure; nullopt means the file is back.
  if (std::optional<std::string> why = PutBack(quarantine.fd, *record)) {
    line(shown + " is not restored to " + Printable(record->origin) + ": " + *why);
    return NotDone;
  }
  line("Restored " + shown + " to " + Printable(record->origin) + ", mode " +
       ModeText(record->mode & RestoredModeBits));
  return Done;
}

}  // namespace clamav
