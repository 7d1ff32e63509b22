#include "platform/emulated/program_registry.h"

namespace emulated {

namespace {

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The path with its drive and directory, upper case, backslashes only.
std::string FullyQualified(std::string_view path) {
  std::string qualified;
  if (path.size() >= 2 && path[1] == ':') {
    qualified = {UpperCase(path[0]), ':'};
    path.remove_prefix(2);
  } else {
    qualified = {CurrentDrive, ':'};
  }
  if (path.empty() || (path[0] != '\\' && path[0] != '/')) qualified += '\\';
  for (char c : path)
    qualified += c == '/' ? '\\' : UpperCase(c);
  return qualified;
}

}  // namespace

void ProgramRegistry::Register(std::string_view path, ProgramEntry entry) {
  std::string qualified = FullyQualified(path);
  for (RegisteredProgram& program : programs_) {
    if (program.path == qualified) {
      program.entry = std::move(entry);
      return;
    }
  }
  programs_.push_back({std::move(qualified), std::move(entry)});
}

const RegisteredProgram* ProgramRegistry::Find(std::string_view path) const {
  std::string qualified = FullyQualified(path);
  for (const RegisteredProgram& program : programs_) {
    if (program.path == qualified) return &program;
  }
  return nullptr;
}

}  // namespace emulated
