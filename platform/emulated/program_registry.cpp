/*
 * Both methods first bring the path to its qualified form, so plain string equality finds a
 * program, and the list holds each path once.
 */
#include "platform/emulated/program_registry.h"

#include <cstdio>
#include <cstdlib>

#include "platform/emulated/dos_path.h"

namespace emulated {

void ProgramRegistry::Register(std::string_view path, ProgramEntry entry) {
  std::optional<std::string> qualified = QualifiedPath(path);
  if (!qualified) {
    std::fprintf(stderr, "emulated PC: no program can be put on the drive as '%.*s'\n",
                 int(path.size()), path.data());
    std::abort();
  }
  for (RegisteredProgram& program : programs_) {
    if (program.path == *qualified) {
      program.entry = std::move(entry);
      return;
    }
  }
  programs_.push_back({std::move(*qualified), std::move(entry)});
}

// The result points into the vector, so a later Register that adds a program can leave it
// dangling. A path that cannot be qualified is just not found.
const RegisteredProgram* ProgramRegistry::Find(std::string_view path) const {
  std::optional<std::string> qualified = QualifiedPath(path);
  if (!qualified) return nullptr;
  for (const RegisteredProgram& program : programs_) {
    if (program.path == *qualified) return &program;
  }
  return nullptr;
}

}  // namespace emulated
