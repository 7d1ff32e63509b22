#include "scanners/clamav/clamav_scan.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "scanners/clamav/clamscan_output.h"
#include "scanners/clamav/clamscan_process.h"
#include "scanners/clamav/file_list.h"
#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/verdict_lines.h"
#include "scanners/clamav/walked_place.h"

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr int ErrorExit = 2;
// clamscan's own: 0 nothing found, 1 something found, 2 some error (a file it could not read
// among them). Others, and a signal, mean it did not finish.
constexpr int ClamscanErrorStatus = 2;

std::string NoSignaturesLine(const std::string& folder) {
  return "No ClamAV signatures in " + scanner::Printable(folder) +
         ": run freshclam to fetch them, or set KELVORIN_CLAMAV_DB to a folder that holds them";
}

class Scan {
 public:
  Scan(scanner::ScanConsole& console, const scanner::ScanCommand& command,
       const ClamavSettings& settings, const WalkedPlace& place, std::vector<Entry> entries)
      : console_(console),
        command_(command),
        settings_(settings),
        lines_(console, command, settings.quarantine, place, std::move(entries)) {
    const std::vector<Entry>& walked = lines_.entries();
    for (size_t i = 0; i < walked.size(); ++i) {
      if (walked[i].note != Note::None) continue;
      listedAt_.push_back(i);
      listed_.push_back(walked[i].path);
    }
  }

  int Run() {
    if (listed_.empty()) return lines_.Finish();
    FileList list;
    if (!list.Write(listed_)) {
      console_.Line(std::string("Cannot write the list of files for clamscan: ") +
                    std::strerror(errno));
      return ErrorExit;
    }
    // clamscan says nothing while it loads its signatures, seconds for a full database.
    console_.Line("Loading the ClamAV signatures...");
    ClamscanOutput output(listed_);
    ClamscanEnd end =
        RunClamscan(settings_.clamscan, ClamscanArguments(command_, settings_, list.ChildName()),
                    list.Descriptor(), [&](std::string_view line) { Read(output, line); });
    if (!end.started) {
      console_.Line("clamscan could not be started: " + end.error);
      return ErrorExit;
    }
    if (noSignatures_) return ErrorExit;
    if (!end.exited) {
      lines_.DecideRest({Finding::NotChecked, "clamscan ended"});
      lines_.Flush(VerdictLines::Undecided::Skip);
      console_.Line("clamscan ended by signal " + std::to_string(end.signal) + " (" +
                    strsignal(end.signal) +
                    "); files not checked: " + std::to_string(lines_.undecided()));
      lines_.Finish();
      return ErrorExit;
    }
    if (end.status > ClamscanErrorStatus)
      console_.Line("clamscan failed with exit status " + std::to_string(end.status));
    if (decided_ == 0) {
      // It stopped before the first file (a database it could not load, say): its own lines
      // above say why, one line here rather than one per file.
      console_.Line("clamscan checked none of the " + std::to_string(listed_.size()) +
                    " files (exit status " + std::to_string(end.status) + ")");
      lines_.Finish();
      return ErrorExit;
    }
    lines_.DecideRest({Finding::NotChecked, "clamscan said nothing of it"});
    return lines_.Finish();
  }

 private:
  void Read(ClamscanOutput& output, std::string_view line) {
    if (noSignatures_) return;  // clamscan only says again that it could not start
    if (std::optional<std::string> folder = FolderWithoutSignatures(line)) {
      noSignatures_ = true;
      console_.Line(NoSignaturesLine(settings_.database.value_or(*folder)));
      return;
    }
    OutputLine read = output.Read(line);
    if (read.kind == OutputLine::Kind::Other) console_.Line(scanner::Printable(line));
    if (read.kind != OutputLine::Kind::Verdict) return;
    lines_.Decide(listedAt_[read.file], std::move(read.verdict));
    ++decided_;
    lines_.Flush(VerdictLines::Undecided::Wait);
  }

  scanner::ScanConsole& console_;
  const scanner::ScanCommand& command_;
  const ClamavSettings& settings_;
  VerdictLines lines_;
  std::vector<std::string_view> listed_;  // the paths given to clamscan, the entries' own
  std::vector<size_t> listedAt_;          // each one's entry
  size_t decided_ = 0;
  bool noSignatures_ = false;
};

}  // namespace

std::vector<std::string> ClamscanArguments(const scanner::ScanCommand& command,
                                           const ClamavSettings& settings,
                                           const std::string& list) {
  const char* alerts = command.slow ? "yes" : "no";
  std::vector<std::string> arguments = {
      "--stdout", "--no-summary",
      // A file that turned into a link after the walk is named, not followed.
      "--follow-dir-symlinks=0", "--follow-file-symlinks=0",
      std::string("--heuristic-alerts=") + alerts, std::string("--alert-broken=") + alerts};
  if (settings.database) arguments.push_back("--database=" + *settings.database);
  arguments.push_back("--file-list=" + list);
  return arguments;
}

std::string ClamscanVersion(const ClamavSettings& settings) {
  // It reads the signature folder for the version of the signatures: not one it would block on.
  if (UnsafeSignatures(settings.database)) return "its version unknown";
  std::vector<std::string> arguments = {"--version"};
  if (settings.database) arguments.push_back("--database=" + *settings.database);
  std::string version;
  RunClamscan(settings.clamscan, arguments, -1, [&](std::string_view line) {
    if (version.empty()) version = scanner::Printable(line);
  });
  return version.empty() ? "its version unknown" : version;
}

int ScanFolder(scanner::ScanConsole& console, const scanner::ScanCommand& command,
               const ClamavSettings& settings, const fs::path& folder) {
  std::error_code error;
  if (settings.database && !fs::exists(*settings.database, error)) {
    console.Line(NoSignaturesLine(*settings.database));
    return ErrorExit;
  }
  if (std::optional<std::string> why = UnsafeSignatures(settings.database)) {
    console.Line(*why);
    return ErrorExit;
  }
  WalkedPlace place(folder);
  ClamscanSelection selection(command.allFiles);
  place.Walk(command, selection);
  return Scan(console, command, settings, place, std::move(selection.entries())).Run();
}

}  // namespace clamav
