/*
 * Verdicts may arrive in any order; they are parked by entry index until the cursor next_ reaches
 * them, so lines come out in entry order. Flush moves the cursor and hands each verdict to Report,
 * which counts it and, for an infected file, may have Treat move it. Finish comes last: it flushes
 * the remainder and turns the counters into the exit code.
 */
#include "scanners/clamav/verdict_lines.h"

#include "scanners/clamav/quarantine.h"

namespace clamav {

namespace {

constexpr int CleanExit = 0;
constexpr int InfectedExit = 1;
constexpr int ErrorExit = 2;

using scanner::Shown;

}  // namespace

// findings_ is sized from entries_, so entries_ must stay declared first in the class. The other
// arguments are held by reference and must outlive this object.
VerdictLines::VerdictLines(scanner::ScanConsole& console, const scanner::ScanCommand& command,
                           const std::optional<std::filesystem::path>& quarantine,
                           const WalkedPlace& place, std::vector<Entry> entries)
    : console_(console),
      command_(command),
      quarantine_(quarantine),
      place_(place),
      entries_(std::move(entries)),
      findings_(entries_.size()) {}

// Both vectors grow together, so an index valid for one is valid for the other.
size_t VerdictLines::Add(Entry entry) {
  entries_.push_back(std::move(entry));
  findings_.emplace_back();
  return entries_.size() - 1;
}

// The index is not range-checked.
void VerdictLines::Decide(size_t index, FileVerdict verdict) {
  findings_[index] = verdict.finding;
  if (!verdict.detail.empty()) details_[index] = std::move(verdict.detail);
}

void VerdictLines::Flush(Undecided undecided) {
  // The cursor outlives the call: with entries 0 and 2 decided, a waiting flush writes 0 and stops
  // at 1; once 1 is decided, the next writes 1 and 2.
  for (; next_ < entries_.size(); ++next_) {
    const Entry& entry = entries_[next_];
    if (entry.note != Note::None) {
      console_.Line(Shown(entry.path) + "\t" + NoteText(entry));
      if (LeftUnchecked(entry.note)) ++undecided_;
    } else if (findings_[next_]) {
      auto detail = details_.find(next_);
      Report(entry, *findings_[next_], detail == details_.end() ? "" : detail->second);
      // Erased only after Report, which reads the string by reference.
      if (detail != details_.end()) details_.erase(detail);
    } else if (rest_) {
      // Reached only without a verdict of its own, so DecideRest never overrides Decide.
      Report(entry, rest_->finding, rest_->detail);
    } else if (undecided == Undecided::Wait) {
      return;
    } else {
      ++undecided_;
    }
  }
}

void VerdictLines::Report(const Entry& entry, Finding finding, const std::string& detail) {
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
    case Finding::NotChecked:
      ++undecided_;
      return console_.Line(shown + "not checked: " + detail);
    case Finding::Infected:
      break;
  }
  // Counted in both, and before any move: 5 clean and 2 infected files give 7 checked, and a moved
  // file still counts as infected.
  ++checked_;
  ++infected_;
  std::string verdict = shown + "infected: " + scanner::Printable(detail);
  if (!command_.cure && !command_.eraseBroken) return console_.Infected(verdict);
  if (!command_.askFirst || !quarantine_)
    return console_.Infected(verdict + ", " + Treat(entry, detail));
  // The verdict first, so that the question is asked of a file the user has read about.
  std::string question = "Move " + Shown(entry.path) + " to the quarantine (Y/N)? ";
  // Without a terminal on standard input AskYes returns false, so the file stays.
  std::string done = console_.AskYes(question, verdict) ? Treat(entry, detail) : "left in place";
  console_.Infected(verdict + ", " + done);
}

// What /f or /x does with an infected file, as its line says it.
std::string VerdictLines::Treat(const Entry& entry, const std::string& virus) {
  if (!quarantine_) return "not moved: no quarantine folder (set KELVORIN_QUARANTINE)";
  Quarantined moved = MoveToQuarantine(place_.Checked(entry), *quarantine_, virus);
  switch (moved.result) {
    case MoveResult::Moved:
      // A completed move can still carry an error, which is added in parentheses.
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

int VerdictLines::Finish() {
  Flush(Undecided::Skip);
  console_.Summary(checked_, infected_, undecided_);
  // Tested first, so one undecided file outranks any number of infected ones.
  if (undecided_ > 0) return ErrorExit;
  return infected_ > 0 ? InfectedExit : CleanExit;
}

}  // namespace clamav
