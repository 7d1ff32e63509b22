// What an engine says of one file.
#pragma once

#include <string>

namespace clamav {

enum class Finding { Clean, Infected, Unreadable, Link, NotChecked };

struct FileVerdict {
  Finding finding = Finding::Clean;
  // Infected: the name as the engine gives it; NotChecked: why, as the line says it after
  // "not checked: ".
  std::string detail;
};

}  // namespace clamav
