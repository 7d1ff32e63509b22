/*
 * Checks the folder given for a run and puts it into the scanner's words; WithRunFolder inserts
 * what it is handed unchecked, so RunFolder has to come first.
 */
#include "platform/terminal/run_folder.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace terminal {

namespace {

bool IsDrive(const std::string& word) {
  return word.size() == 2 && std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == ':';
}

}  // namespace

std::optional<std::string> RunFolder(const std::string& given, std::string& why) {
  struct stat status = {};
  if (stat(given.c_str(), &status) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    why = "not a folder";
    return std::nullopt;
  }
  std::error_code error;
  // This resolves symbolic links and ".." too, and can still fail after stat succeeded, for
  // instance when the folder has just gone.
  std::filesystem::path absolute = std::filesystem::canonical(given, error);
  if (error) {
    why = error.message();
    return std::nullopt;
  }
  return absolute.string();
}

bool DriveMappedInEnvironment(char letter) {
  std::string name =
      std::string("KELVORIN_DRIVE_") + char(std::toupper(static_cast<unsigned char>(letter)));
  const char* value = std::getenv(name.c_str());
  // A variable that is set but empty counts as no mapping.
  return value != nullptr && *value != '\0';
}

std::vector<std::string> WithRunFolder(std::vector<std::string> words, const std::string& folder,
                                       const DriveMapped& mapped) {
  // The shell's command has the place first, or no place at all: its switches start with "/".
  if (words.empty() || words[0].starts_with('/')) {
    words.insert(words.begin(), folder);
  } else if (words[0] == "*" || (IsDrive(words[0]) && !mapped(words[0][0]))) {
    // With C unmapped, "C: /s" becomes the folder and "/s", while "C:\DOS" is longer than a bare
    // drive and stays.
    words[0] = folder;
  }
  return words;
}

}  // namespace terminal
