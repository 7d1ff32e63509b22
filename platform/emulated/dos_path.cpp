/*
 * Turns a path into its qualified form in one pass over its names, keeping a stack of those
 * accepted so that ".." can drop the last one. Every other name goes through DosName, and one
 * refusal there refuses the whole path. FolderOf and PathIn work on paths already in that form and
 * do not check it.
 */
#include "platform/emulated/dos_path.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace emulated {

namespace {

constexpr std::string_view ForbiddenInNames = "\"*+,:;<=>?[]|";
constexpr size_t NameLimit = 8;
constexpr size_t ExtensionLimit = 3;

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// One name of a path in the form DOS keeps it, or nullopt.
std::optional<std::string> DosName(std::string_view name) {
  std::string result;
  for (char c : name) {
    if (uint8_t(c) < ' ' || ForbiddenInNames.find(c) != std::string_view::npos) return std::nullopt;
    result += UpperCase(c);
  }
  // The dot is found before anything is cut, so "longfilename.text" becomes LONGFILE.TEX; "name."
  // loses its bare dot.
  size_t dot = result.find('.');
  if (dot == std::string::npos) return result.substr(0, NameLimit);
  if (dot == 0 || result.find('.', dot + 1) != std::string::npos) return std::nullopt;
  std::string extension = result.substr(dot + 1, ExtensionLimit);
  result = result.substr(0, std::min(dot, NameLimit));
  return extension.empty() ? result : result + '.' + extension;
}

}  // namespace

std::optional<std::string> QualifiedPath(std::string_view path) {
  char drive = CurrentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    drive = UpperCase(path[0]);
    path.remove_prefix(2);
  }
  std::vector<std::string> names;
  while (!path.empty()) {
    size_t end = path.find_first_of("\\/");
    std::string_view name = path.substr(0, end);
    path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    // A leading, doubled or trailing separator gives an empty name, which adds nothing.
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (names.empty()) return std::nullopt;
      names.pop_back();
      continue;
    }
    std::optional<std::string> dosName = DosName(name);
    if (!dosName) return std::nullopt;
    names.push_back(*dosName);
  }
  std::string qualified = {drive, ':', '\\'};
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) qualified += '\\';
    qualified += names[i];
  }
  return qualified;
}

std::string FolderOf(const std::string& qualified) {
  size_t last = qualified.find_last_of('\\');
  constexpr size_t RootLength = 3;  // "C:\"
  // In C:\A.TXT the last backslash is at 2, and cutting there would lose the root's own; in
  // C:\TEMP\A.TXT it is at 7, giving C:\TEMP.
  return last + 1 <= RootLength ? qualified.substr(0, RootLength) : qualified.substr(0, last);
}

std::string PathIn(const std::string& folder, std::string_view name) {
  return folder + (folder.back() == '\\' ? "" : "\\") + std::string(name);
}

}  // namespace emulated
