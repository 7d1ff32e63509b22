#include "scanners/clamav/clamscan_output.h"

namespace clamav {

namespace {

constexpr std::string_view Separator = ": ";
constexpr std::string_view WarningPrefix = "WARNING: ";
constexpr std::string_view FoundSuffix = " FOUND";
constexpr std::string_view NoSignatures = "No supported database files found in ";

// The word after "PATH: ". Anything but a clean, infected or link word is a file that clamscan
// could not check: "Access denied", "Can't access file", "... ERROR", "Not supported file type".
FileVerdict Classify(std::string_view word) {
  if (word == "OK" || word == "Empty file") return {};
  if (word == "Symbolic link") return {Finding::Link, {}};
  if (word.size() > FoundSuffix.size() && word.ends_with(FoundSuffix))
    return {Finding::Infected, std::string(word.substr(0, word.size() - FoundSuffix.size()))};
  return {Finding::Unreadable, {}};
}

}  // namespace

ClamscanOutput::ClamscanOutput(const std::vector<std::string_view>& listed)
    : decided_(listed.size(), false) {
  for (size_t i = 0; i < listed.size(); ++i)
    index_.emplace(listed[i], i);
}

OutputLine ClamscanOutput::Read(std::string_view line) {
  // The line as it is and without a "WARNING: " in front; a path may start with that word too.
  std::string_view forms[] = {line, line.starts_with(WarningPrefix)
                                        ? line.substr(WarningPrefix.size())
                                        : std::string_view()};
  for (std::string_view form : forms) {
    for (size_t at = form.rfind(Separator); at != std::string_view::npos && at > 0;
         at = form.rfind(Separator, at - 1)) {
      auto found = index_.find(form.substr(0, at));
      if (found == index_.end()) continue;
      OutputLine read;
      read.file = found->second;
      if (decided_[read.file]) {
        read.kind = OutputLine::Kind::Again;
        return read;
      }
      decided_[read.file] = true;
      read.kind = OutputLine::Kind::Verdict;
      read.verdict = Classify(form.substr(at + Separator.size()));
      return read;
    }
  }
  return {};
}

std::optional<std::string> FolderWithoutSignatures(std::string_view line) {
  size_t at = line.find(NoSignatures);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(at + NoSignatures.size()));
}

}  // namespace clamav
