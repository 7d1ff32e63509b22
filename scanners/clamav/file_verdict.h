// What an engine says of one file, and which file it said it of. A verdict names the very file
// that was walked (its device and inode), so that a move takes that file and no other that has
// come to stand at its path since.
#pragma once

#include <sys/types.h>

#include <string>

namespace clamav {

enum class Finding { Clean, Infected, Unreadable, Link, NotChecked };

struct FileVerdict {
  Finding finding = Finding::Clean;
  // Infected: the name as the engine gives it; NotChecked: why, as the line says it after
  // "not checked: ".
  std::string detail;
};

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

}  // namespace clamav
