// Where /f and /x put infected files: a folder of the user's own, made 0700, named by
// KELVORIN_QUARANTINE, else $XDG_DATA_HOME/kelvorin/quarantine, else
// ~/.local/share/kelvorin/quarantine. A file is moved there, never deleted: renamed when the
// folder is on the same file system, else copied, synced, compared and only then unlinked, so
// that no failure on the way loses it. Nothing in the quarantine is ever overwritten: a name
// already taken gets ".1", ".2", ... after it. The file there loses its execute bits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "scanners/clamav/file_verdict.h"

namespace clamav {

// The folder as the environment names it, absolute; nullopt when nothing does (no HOME).
std::optional<std::filesystem::path> QuarantineFolder();

enum class MoveResult { Moved, AlreadyThere, Failed };

struct Quarantined {
  MoveResult result = MoveResult::Failed;
  std::filesystem::path destination;  // Moved, and Failed once a copy stays in the quarantine
  std::string error;                  // Failed: why, as a line shows it after "not moved: "
};

// Copy is what another file system needs; it may be asked for on the same one.
enum class MoveMethod { RenameOrCopy, Copy };

// Moves `file` only while it is the file that was checked, `checked`: another that has come to
// stand at its path since stays where it is.
Quarantined MoveToQuarantine(const std::filesystem::path& file, const std::filesystem::path& folder,
                             const FileIdentity& checked,
                             MoveMethod method = MoveMethod::RenameOrCopy);

}  // namespace clamav
