#include "scanners/clamav/clamd_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <thread>
#include <vector>

#include "scanners/clamav/clamd_checker.h"
#include "scanners/clamav/clamd_pipeline.h"
#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/verdict_lines.h"
#include "scanners/clamav/walked_place.h"
#include "scanners/common/tree_walk.h"

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr size_t MostConnections = 8;
constexpr size_t QueuedPerConnection = 2;

// The walk's side: each file opened through its folder's descriptor, with no link followed, and
// taken only if it is the file that the walk looked at.
class ClamdSelection : public FileSelection {
 public:
  ClamdSelection(bool allFiles, VerdictLines& lines, Pipeline& pipeline)
      : FileSelection(allFiles), lines_(lines), pipeline_(pipeline) {}

  // Writes what is decided; with `wait`, waits for one more verdict first.
  void Collect(bool wait) {
    pipeline_.Take([&](Decided& decided) { Accept(decided); }, wait, pending_);
    lines_.Flush(VerdictLines::Undecided::Wait);
  }
  size_t pending() const { return pending_; }

 protected:
  void Selected(const scanner::WalkEntry& entry) override {
    if (pipeline_.Gone()) {
      lines_.Decide(lines_.Add(EntryOf(entry, Note::None)),
                    {Finding::NotChecked, std::string(ClamdWentAway)});
      return Collect(false);
    }
    int fd =
        openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Add(entry, errno == ELOOP ? Note::Link : Note::Unreadable);
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_dev != entry.status.st_dev || status.st_ino != entry.status.st_ino) {
      close(fd);
      return Add(entry, Note::Unreadable);  // replaced since the walk looked at it
    }
    size_t index = lines_.Add(EntryOf(entry, Note::None));
    ++pending_;
    pipeline_.Push({index, fd, status.st_size}, [&](Decided& decided) { Accept(decided); });
    Collect(false);
  }
  void Noted(Entry entry) override {
    lines_.Add(std::move(entry));
    Collect(false);
  }

 private:
  void Accept(Decided& decided) {
    lines_.Decide(decided.entry, std::move(decided.verdict));
    --pending_;
    lines_.Flush(VerdictLines::Undecided::Wait);
  }

  VerdictLines& lines_;
  Pipeline& pipeline_;
  size_t pending_ = 0;  // files handed on whose verdict is not yet taken
};

// How many connections a scan opens: about as many as clamd has threads (its default is 10),
// within what the machine and the descriptors allow.
size_t ClamdConnections() {
  size_t cores = std::max<size_t>(std::thread::hardware_concurrency(), 1);
  // The walk's folders take a quarter of the descriptors; the connections and the files queued for
  // them no more than another.
  size_t budget = std::max<size_t>(scanner::KeptFolders() / (1 + QueuedPerConnection), 1);
  return std::clamp<size_t>(cores, 1, std::min(MostConnections, budget));
}

}  // namespace

int ScanThroughClamd(scanner::ScanConsole& console, const scanner::ScanCommand& command,
                     const std::optional<fs::path>& quarantine, const ClamdAddress& address,
                     const fs::path& folder) {
  size_t connections = ClamdConnections();
  WalkedPlace place(folder);
  VerdictLines lines(console, command, quarantine, place);
  Pipeline pipeline(connections * QueuedPerConnection);
  std::deque<ClamdChecker> checkers;  // each stays where it is made: a thread works on it
  std::vector<std::thread> threads;
  for (size_t i = 0; i < connections; ++i) {
    checkers.emplace_back(address, pipeline);
    threads.emplace_back(&ClamdChecker::Run, &checkers.back());
  }
  ClamdSelection selection(command.allFiles, lines, pipeline);
  place.Walk(command, selection);
  pipeline.Close();
  while (selection.pending() > 0)
    selection.Collect(true);
  for (std::thread& thread : threads)
    thread.join();
  return lines.Finish();
}

}  // namespace clamav
