/*
 * Turns two environment values into a runnable path, a one-line problem, or neither. An unset or
 * empty name searches PATH for the default, and finding nothing there is no problem. A name
 * without a slash is searched for on PATH too, while one with a slash is tested where it points.
 * Searches skip whatever fails the test; the direct case reports why it failed.
 */
#include "platform/terminal/scanner_choice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace terminal {

namespace {

constexpr char DefaultScanner[] = "miravelt";

// Empty when `path` names an executable file, else why not.
std::string WhyNotExecutable(const std::string& path) {
  struct stat status = {};
  if (stat(path.c_str(), &status) != 0) return std::strerror(errno);
  // Folders usually carry execute permission, so access alone would accept them.
  if (S_ISDIR(status.st_mode)) return "a folder, not a program";
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  if (access(path.c_str(), X_OK) != 0) return "not executable";
  return {};
}

// The first executable `name` in the folders of PATH.
std::optional<std::string> OnPath(std::string_view name, const char* pathVariable) {
  if (pathVariable == nullptr) return std::nullopt;
  std::string_view path = pathVariable;
  while (true) {
    // Without a further colon, end is the whole rest, so the last entry is tried before the loop
    // gives up.
    size_t end = std::min(path.find(':'), path.size());
    std::string folder(path.substr(0, end));
    std::string candidate = (folder.empty() ? "." : folder) + "/" + std::string(name);
    if (WhyNotExecutable(candidate).empty()) return candidate;
    if (end == path.size()) return std::nullopt;
    path.remove_prefix(end + 1);
  }
}

}  // namespace

ScannerChoice ChooseScanner(const char* scannerVariable, const char* pathVariable) {
  if (scannerVariable == nullptr || *scannerVariable == '\0')
    return {OnPath(DefaultScanner, pathVariable), {}};
  std::string named = scannerVariable;
  std::string problemStart = "KELVORIN_SCANNER names " + named + ": ";
  if (named.find('/') == std::string::npos) {
    if (std::optional<std::string> found = OnPath(named, pathVariable)) return {found, {}};
    return {std::nullopt, problemStart + "no such program on PATH"};
  }
  std::string why = WhyNotExecutable(named);
  if (!why.empty()) return {std::nullopt, problemStart + why};
  return {named, {}};
}

}  // namespace terminal
