// The lines of a scan, whatever engine checks: one per entry, in the walk's order, each written as
// soon as it and every entry before it are decided, then the summary. An infected file is moved
// to the quarantine under /f or /x as its line is written, and only if it still is the very file
// that the walk saw beneath the place (quarantine.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/file_verdict.h"
#include "scanners/clamav/walked_place.h"
#include "scanners/common/scan_command.h"
#include "scanners/common/scan_console.h"

namespace clamav {

class VerdictLines {
 public:
  // `entries`: those known before the engine starts, in the walk's order.
  VerdictLines(scanner::ScanConsole& console, const scanner::ScanCommand& command,
               const std::optional<std::filesystem::path>& quarantine, const WalkedPlace& place,
               std::vector<Entry> entries = {});

  // The entry's index; an entry with a note is decided already.
  size_t Add(Entry entry);
  const std::vector<Entry>& entries() const { return entries_; }
  void Decide(size_t index, FileVerdict verdict);

  // Gives every entry not decided yet the same verdict.
  void DecideRest(FileVerdict verdict) { rest_ = std::move(verdict); }

  // What a flush does with an entry that is not decided yet.
  enum class Undecided {
    Wait,  // stop there: its verdict is still to come
    Skip,  // count it as not checked, with no line (a line elsewhere says why)
  };
  // Writes the lines of the entries decided so far, in the walk's order.
  void Flush(Undecided undecided);

  // Flushes what is left, writes the summary and returns the exit code: 0 clean, 1 infected,
  // 2 when a file was left unchecked, whatever was found.
  int Finish();

  // Files not checked, of the lines written so far.
  size_t undecided() const { return undecided_; }

 private:
  void Report(const Entry& entry, Finding finding, const std::string& detail);
  std::string Treat(const Entry& entry, const std::string& virus);

  scanner::ScanConsole& console_;
  const scanner::ScanCommand& command_;
  const std::optional<std::filesystem::path>& quarantine_;
  const WalkedPlace& place_;
  std::vector<Entry> entries_;
  std::vector<std::optional<Finding>> findings_;     // by entry
  std::unordered_map<size_t, std::string> details_;  // by entry, until its line is written
  std::optional<FileVerdict> rest_;                  // DecideRest's
  size_t next_ = 0;  // the first entry whose line is not written yet
  size_t checked_ = 0;
  size_t infected_ = 0;
  size_t undecided_ = 0;  // files that were not checked
};

}  // namespace clamav
