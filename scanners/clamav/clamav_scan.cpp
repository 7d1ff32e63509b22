#include "scanners/clamav/clamav_scan.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "scanners/clamav/clamscan_output.h"
#include "scanners/clamav/clamscan_process.h"
#include "scanners/clamav/file_list.h"
#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/quarantine.h"
#include "scanners/common/scan_place.h"

namespace clamav {

namespace fs = std::filesystem;
using scanner::Shown;

namespace {

constexpr int CleanExit = 0;
constexpr int InfectedExit = 1;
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
       const ClamavSettings& settings, std::vector<Entry> entries)
      : console_(console), command_(command), settings_(settings), entries_(std::move(entries)) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].note.empty()) continue;
      listedAt_.push_back(i);
      listed_.push_back(entries_[i].path);
    }
    verdicts_.resize(entries_.size());
  }

  int Run() {
    if (listed_.empty()) return Finish();
    FileList list;
    if (!list.Write(listed_)) {
      console_.Line(std::string("Cannot write the list of files for clamscan: ") +
                    std::strerror(errno));
      return ErrorExit;
    }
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
      Flush(Undecided::Skip);
      console_.Line("clamscan ended by signal " + std::to_string(end.signal) + " (" +
                    strsignal(end.signal) + "); files not checked: " + std::to_string(undecided_));
      Finish();
      return ErrorExit;
    }
    if (end.status > ClamscanErrorStatus)
      console_.Line("clamscan failed with exit status " + std::to_string(end.status));
    if (decided_ == 0) {
      // It stopped before the first file (a database it could not load, say): its own lines
      // above say why, one line here rather than one per file.
      console_.Line("clamscan checked none of the " + std::to_string(listed_.size()) +
                    " files (exit status " + std::to_string(end.status) + ")");
      Finish();
      return ErrorExit;
    }
    Flush(Undecided::NotChecked);
    return Finish();
  }

 private:
  // What the last flush does with a file clamscan never named.
  enum class Undecided { Wait, Skip, NotChecked };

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
    verdicts_[listedAt_[read.file]] = read.verdict;
    ++decided_;
    Flush(Undecided::Wait);
  }

  // Writes the lines of the entries decided so far, in the walk's order.
  void Flush(Undecided undecided) {
    for (; next_ < entries_.size(); ++next_) {
      const Entry& entry = entries_[next_];
      std::string shown = Shown(entry.path) + "\t";
      if (!entry.note.empty()) {
        console_.Line(shown + entry.note);
        if (entry.unchecked) ++undecided_;
      } else if (verdicts_[next_]) {
        Report(entry, *verdicts_[next_]);
      } else if (undecided == Undecided::Wait) {
        return;
      } else {
        ++undecided_;
        if (undecided == Undecided::NotChecked)
          console_.Line(shown + "not checked: clamscan said nothing of it");
      }
    }
  }

  void Report(const Entry& entry, const FileVerdict& verdict) {
    std::string shown = Shown(entry.path) + "\t";
    switch (verdict.finding) {
      case Finding::Clean:
        ++checked_;
        return console_.Line(shown + "Ok");
      case Finding::Unreadable:
        return console_.Line(shown + "cannot be read");
      case Finding::Link:
        return console_.Line(shown + "link, not followed");
      case Finding::Infected:
        ++checked_;
        ++infected_;
        return console_.Infected(shown + "infected: " + scanner::Printable(verdict.virus) +
                                 Treat(entry.path));
    }
  }

  // What /f or /x does with an infected file, as the end of its line says it.
  std::string Treat(const std::string& path) {
    if (!command_.cure && !command_.eraseBroken) return "";
    if (!settings_.quarantine) return ", not moved: no quarantine folder (set KELVORIN_QUARANTINE)";
    if (command_.askFirst && !console_.AskYes("Move " + Shown(path) + " to the quarantine (Y/N)? "))
      return ", left in place";
    Quarantined moved = MoveToQuarantine(path, *settings_.quarantine);
    switch (moved.result) {
      case MoveResult::Moved:
        return ", moved to the quarantine: " + Shown(moved.destination);
      case MoveResult::AlreadyThere:
        return ", already in the quarantine";
      case MoveResult::Failed:
        break;
    }
    return ", not moved: " + scanner::Printable(moved.error);
  }

  // The summary; a file left unchecked makes the scan incomplete, whatever was found.
  int Finish() {
    Flush(Undecided::Skip);
    console_.Summary(checked_, infected_);
    if (undecided_ > 0) return ErrorExit;
    return infected_ > 0 ? InfectedExit : CleanExit;
  }

  scanner::ScanConsole& console_;
  const scanner::ScanCommand& command_;
  const ClamavSettings& settings_;
  std::vector<Entry> entries_;
  std::vector<std::string> listed_;                   // the paths given to clamscan
  std::vector<size_t> listedAt_;                      // each one's entry
  std::vector<std::optional<FileVerdict>> verdicts_;  // by entry
  size_t next_ = 0;  // the first entry whose line is not written yet
  size_t checked_ = 0;
  size_t infected_ = 0;
  size_t decided_ = 0;
  size_t undecided_ = 0;  // files that were not checked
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

int ScanFolder(scanner::ScanConsole& console, const scanner::ScanCommand& command,
               const ClamavSettings& settings, const fs::path& folder) {
  std::error_code error;
  if (settings.database && !fs::exists(*settings.database, error)) {
    console.Line(NoSignaturesLine(*settings.database));
    return ErrorExit;
  }
  FileSelection selection(command.allFiles);
  scanner::WalkPlace(folder, command, selection);
  return Scan(console, command, settings, selection.entries()).Run();
}

}  // namespace clamav
