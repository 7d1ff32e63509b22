// Where /f and /x put infected files: a folder of the user's own, made 0700, named by
// KELVORIN_QUARANTINE, else $XDG_DATA_HOME/kelvorin/quarantine, else
// ~/.local/share/kelvorin/quarantine. A file is moved there, never deleted: renamed when the
// folder is on the same file system, else copied, synced, compared and only then unlinked, so
// that no failure on the way loses it. Nothing in the quarantine is ever overwritten: a name
// already taken gets ".1", ".2", ... after it (the name shortened to leave room for it). The file
// there loses its execute bits, and the quarantine's record (quarantine_record.h) says where it
// came from.
//
// The file is found again beneath the place, one folder at a time, never through a link, and
// only the very file that was checked (its device and inode) is moved: a folder swapped for a
// link out of the place, or a file swapped for another, leaves everything where it is. A file
// with other hard links is copied, never renamed: its mode is the other names' mode too.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace clamav {

// The folder as the environment names it, absolute; nullopt when nothing does (no HOME).
std::optional<std::filesystem::path> QuarantineFolder();

// A file as the walk met it.
struct CheckedFile {
  int place = -1;              // the place's descriptor
  std::string_view placePath;  // its absolute path, for the record
  std::string_view beneath;    // the file's path from the place: "sub/name"
  dev_t device = 0;
  ino_t inode = 0;
};

enum class MoveResult { Moved, AlreadyThere, Changed, Failed };

struct Quarantined {
  MoveResult result = MoveResult::Failed;
  std::filesystem::path destination;  // Moved, and Failed once a copy stays in the quarantine
  std::string error;                  // Failed: why, as a line shows it after "not moved: "
};

// Copy is what another file system needs; it may be asked for on the same one.
enum class MoveMethod { RenameOrCopy, Copy };

// `verdict` goes into the record with where the file came from.
Quarantined MoveToQuarantine(const CheckedFile& file, const std::filesystem::path& folder,
                             std::string_view verdict,
                             MoveMethod method = MoveMethod::RenameOrCopy);

}  // namespace clamav
