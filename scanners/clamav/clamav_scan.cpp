#include "scanners/clamav/clamav_scan.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unordered_map>

#include "scanners/clamav/clamscan_output.h"
#include "scanners/clamav/clamscan_process.h"
#include "scanners/clamav/file_list.h"
#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/quarantine.h"
#include "scanners/common/descriptor.h"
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

// The place, as the moves find its files again.
struct WalkedPlace {
  int fd;
  std::string absolute;  // for the quarantine's record
  size_t prefix;         // the bytes of each path before the part beneath the place
};

class Scan {
 public:
  Scan(scanner::ScanConsole& console, const scanner::ScanCommand& command,
       const ClamavSettings& settings, const WalkedPlace& place, std::vector<Entry>& entries)
      : console_(console),
        command_(command),
        settings_(settings),
        place_(place),
        entries_(entries),
        findings_(entries.size()) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].note != Note::None) continue;
      listedAt_.push_back(i);
      listed_.push_back(entries_[i].path);
    }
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
      Flush(Undecided::Ended);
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
    Flush(Undecided::NotNamed);
    return Finish();
  }

 private:
  // What the last flush does with a file clamscan never named: wait for it, say nothing (its
  // count is said once), say that clamscan ended before it, or that it never named it.
  enum class Undecided { Wait, Skip, Ended, NotNamed };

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
    size_t at = listedAt_[read.file];
    findings_[at] = read.verdict.finding;
    if (read.verdict.finding == Finding::Infected) viruses_[at] = std::move(read.verdict.virus);
    ++decided_;
    Flush(Undecided::Wait);
  }

  // Writes the lines of the entries decided so far, in the walk's order.
  void Flush(Undecided undecided) {
    for (; next_ < entries_.size(); ++next_) {
      const Entry& entry = entries_[next_];
      if (entry.note != Note::None) {
        console_.Line(Shown(entry.path) + "\t" + NoteText(entry));
        if (LeftUnchecked(entry.note)) ++undecided_;
      } else if (findings_[next_]) {
        Report(next_, *findings_[next_]);
      } else if (undecided == Undecided::Wait) {
        return;
      } else {
        ++undecided_;
        if (undecided == Undecided::Ended)
          console_.Line(Shown(entry.path) + "\tnot checked: clamscan ended");
        if (undecided == Undecided::NotNamed)
          console_.Line(Shown(entry.path) + "\tnot checked: clamscan said nothing of it");
      }
    }
  }

  void Report(size_t at, Finding finding) {
    const Entry& entry = entries_[at];
    std::string shown = Shown(entry.path) + "\t";
    switch (finding) {
      case Finding::Clean:
        ++checked_;
        return console_.Line(shown + "Ok");
      case Finding::Unreadable:
        ++undecided_;
        return console_.Line(shown + "cannot be read");
      case Finding::Link:
        return console_.Line(shown + "link, not followed");
      case Finding::Infected:
        break;
    }
    ++checked_;
    ++infected_;
    std::string virus = std::move(viruses_[at]);
    viruses_.erase(at);
    std::string verdict = shown + "infected: " + scanner::Printable(virus);
    if (!Treated()) return console_.Infected(verdict);
    if (!command_.askFirst || !settings_.quarantine)
      return console_.Infected(verdict + ", " + Treat(entry, virus));
    // The verdict first, so that the question is asked of a file the user has read about.
    std::string question = "Move " + Shown(entry.path) + " to the quarantine (Y/N)? ";
    std::string done = console_.AskYes(question, verdict) ? Treat(entry, virus) : "left in place";
    console_.Infected(verdict + ", " + done);
  }

  bool Treated() const { return command_.cure || command_.eraseBroken; }

  // What /f or /x does with an infected file, as its line says it.
  std::string Treat(const Entry& entry, const std::string& virus) {
    if (!settings_.quarantine) return "not moved: no quarantine folder (set KELVORIN_QUARANTINE)";
    std::string_view beneath = std::string_view(entry.path).substr(place_.prefix);
    CheckedFile file = {place_.fd, place_.absolute, beneath, entry.device, entry.inode};
    Quarantined moved = MoveToQuarantine(file, *settings_.quarantine, virus);
    switch (moved.result) {
      case MoveResult::Moved:
        return "moved to the quarantine: " + Shown(moved.destination) +
               (moved.error.empty() ? "" : " (" + scanner::Printable(moved.error) + ")");
      case MoveResult::AlreadyThere:
        return "already in the quarantine";
      case MoveResult::Changed:
      case MoveResult::Failed:
        break;
    }
    return "not moved: " + scanner::Printable(moved.error);
  }

  // The summary; a file left unchecked makes the scan incomplete, whatever was found.
  int Finish() {
    Flush(Undecided::Skip);
    console_.Summary(checked_, infected_, undecided_);
    if (undecided_ > 0) return ErrorExit;
    return infected_ > 0 ? InfectedExit : CleanExit;
  }

  scanner::ScanConsole& console_;
  const scanner::ScanCommand& command_;
  const ClamavSettings& settings_;
  const WalkedPlace& place_;
  std::vector<Entry>& entries_;
  std::vector<std::string_view> listed_;             // the paths given to clamscan
  std::vector<size_t> listedAt_;                     // each one's entry
  std::vector<std::optional<Finding>> findings_;     // by entry
  std::unordered_map<size_t, std::string> viruses_;  // by entry, until its line is written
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
  if (std::optional<std::string> why = UnsafeSignatures(settings.database)) {
    console.Line(*why);
    return ErrorExit;
  }
  // The place itself may be a link: the user named it. The walk and the moves start from the
  // same descriptor, so a move never looks outside the folder that was walked.
  scanner::Descriptor place(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string root = folder.string();
  std::string placePath = scanner::AbsoluteName(folder);
  if (placePath.size() > 1 && placePath.ends_with('/')) placePath.pop_back();
  FileSelection selection(command.allFiles);
  scanner::WalkPlace(place.fd, folder, command, selection);
  WalkedPlace walked = {place.fd, placePath, root.size() + (root.ends_with('/') ? 0 : 1)};
  return Scan(console, command, settings, walked, selection.entries()).Run();
}

}  // namespace clamav
