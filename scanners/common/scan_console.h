// What a scanner shows and keeps: its lines on standard output with DOS line ends (the shell's
// window draws a DOS console), the same lines for the /p report, and the questions it asks on
// the terminal: the next diskette at the end of a scan, and the per-file ones of /q.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanners/common/scan_command.h"
#include "scanners/common/shown_text.h"

namespace scanner {

class ScanConsole {
 public:
  // One line, written at once (the shell draws it live) and kept for the report.
  void Line(std::string_view text);
  // The line of an infected file, listed again by Summary: a long scan scrolls it away.
  void Infected(std::string_view text);
  // The end of the scan's lines: the infected files again, when there are any, then
  // "Files checked: N, infected: M", and how many files it left out when any were, since then
  // its "clean" would claim too much: ", not checked: K".
  void Summary(size_t checked, size_t infected, size_t notChecked);
  const std::string& Report() const { return report_; }
  // Writes the lines so far as the report `name` (report_file.h says what it may replace):
  // nullopt when written, else why not.
  std::optional<std::string> WriteReport(const std::string& name) const;

  // Asks `question` on the terminal and reads one key, echoed as Y or N: true for Y or y. With
  // no terminal on standard input the answer is no, and nothing is asked. Questions are not
  // part of the report.
  // `about`, when given, is a line shown just before the question, on the screen only: what the
  // question is about, whose own line the report gets once the answer is known.
  bool AskYes(std::string_view question, std::string_view about = {});

 private:
  std::string report_;
  std::vector<std::string> infected_;
};

// What a file of a pseudo file system gets for a verdict.
std::string PseudoFileNote(const char* fileSystem);

// The end of a scan: unless /b, the offer of the next diskette. True when the user wants the
// same place checked again.
bool OfferNextDiskette(ScanConsole& console, const ScanCommand& command);

// The end of a scan with /p: the report written and "Report: PATH" (its absolute path), or a
// line that says why it was not. The line is not part of the report, and the scan's outcome stays
// as it was.
void SaveReport(ScanConsole& console, const ScanCommand& command);

}  // namespace scanner
