#include "scanners/clamav/verdict_lines.h"

#include "scanners/clamav/quarantine.h"

namespace clamav {

namespace {

constexpr int CleanExit = 0;
constexpr int InfectedExit = 1;
constexpr int ErrorExit = 2;

using scanner::Shown;

}  // namespace

size_t VerdictLines::Add(Entry entry) {
  entries_.push_back(std::move(entry));
  verdicts_.emplace_back();
  return entries_.size() - 1;
}

void VerdictLines::Decide(size_t index, FileVerdict verdict) {
  verdicts_[index] = std::move(verdict);
}

void VerdictLines::DecideRest(const FileVerdict& verdict) {
  for (size_t i = next_; i < entries_.size(); ++i)
    if (entries_[i].note.empty() && !verdicts_[i]) verdicts_[i] = verdict;
}

void VerdictLines::Flush(Undecided undecided) {
  for (; next_ < entries_.size(); ++next_) {
    const Entry& entry = entries_[next_];
    if (!entry.note.empty()) {
      console_.Line(Shown(entry.path) + "\t" + entry.note);
      if (entry.unchecked) ++undecided_;
    } else if (verdicts_[next_]) {
      Report(entry, *verdicts_[next_]);
    } else if (undecided == Undecided::Wait) {
      return;
    } else {
      ++undecided_;
    }
  }
}

void VerdictLines::Report(const Entry& entry, const FileVerdict& verdict) {
  std::string shown = Shown(entry.path) + "\t";
  switch (verdict.finding) {
    case Finding::Clean:
      ++checked_;
      return console_.Line(shown + "Ok");
    case Finding::Unreadable:
      return console_.Line(shown + "cannot be read");
    case Finding::Link:
      return console_.Line(shown + "link, not followed");
    case Finding::NotChecked:
      ++undecided_;
      return console_.Line(shown + "not checked: " + verdict.detail);
    case Finding::Infected:
      ++checked_;
      ++infected_;
      return console_.Infected(shown + "infected: " + scanner::Printable(verdict.detail) +
                               Treat(entry));
  }
}

// What /f or /x does with an infected file, as the end of its line says it.
std::string VerdictLines::Treat(const Entry& entry) {
  if (!command_.cure && !command_.eraseBroken) return "";
  if (!quarantine_) return ", not moved: no quarantine folder (set KELVORIN_QUARANTINE)";
  if (command_.askFirst &&
      !console_.AskYes("Move " + Shown(entry.path) + " to the quarantine (Y/N)? "))
    return ", left in place";
  Quarantined moved = MoveToQuarantine(entry.path, *quarantine_, entry.identity);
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

int VerdictLines::Finish() {
  Flush(Undecided::Skip);
  console_.Summary(checked_, infected_);
  if (undecided_ > 0) return ErrorExit;
  return infected_ > 0 ? InfectedExit : CleanExit;
}

}  // namespace clamav
