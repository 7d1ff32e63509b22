#include "scanners/clamav/clamd_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "scanners/clamav/clamd_connection.h"
#include "scanners/clamav/clamd_reply.h"
#include "scanners/clamav/file_selection.h"
#include "scanners/clamav/verdict_lines.h"

namespace clamav {

namespace fs = std::filesystem;

namespace {

constexpr size_t MostConnections = 8;
constexpr size_t QueuedPerConnection = 2;
constexpr std::chrono::milliseconds ConnectTimeout{5000};
// clamd gives up on a file after its MaxScanTime (120 s by default); a little more than that.
constexpr std::chrono::milliseconds ScanTimeout{150000};
constexpr std::string_view WentAway = "clamd went away";

FileVerdict NotChecked(std::string why) {
  return {Finding::NotChecked, std::move(why)};
}

struct Job {
  size_t entry = 0;
  int fd = -1;
  off_t size = 0;
};

struct Decided {
  size_t entry = 0;
  FileVerdict verdict;
};

// The files opened by the walk, on their way to the connections, and the verdicts on their way
// back: the walk's thread writes every line, the connections' threads only check.
class Pipeline {
 public:
  explicit Pipeline(size_t capacity) : capacity_(capacity) {}

  // Waits while the queue is full, handing what is decided meanwhile to `take`.
  template <typename Taker>
  void Push(Job job, Taker take) {
    std::unique_lock lock(mutex_);
    while (jobs_.size() >= capacity_) {
      changed_.wait(lock, [&] { return jobs_.size() < capacity_ || !decided_.empty(); });
      Hand(lock, take);
    }
    jobs_.push_back(job);
    changed_.notify_all();
  }
  bool Pop(Job& job) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !jobs_.empty() || closed_; });
    if (jobs_.empty()) return false;
    job = jobs_.front();
    jobs_.pop_front();
    changed_.notify_all();
    return true;
  }
  void Done(size_t entry, FileVerdict verdict) {
    std::lock_guard lock(mutex_);
    decided_.push_back({entry, std::move(verdict)});
    changed_.notify_all();
  }
  // Hands what is decided so far to `take`; with `wait`, first waits for something, unless
  // `pending` (what is still out) is 0.
  template <typename Taker>
  void Take(Taker take, bool wait, size_t pending) {
    std::unique_lock lock(mutex_);
    if (wait && pending > 0) changed_.wait(lock, [&] { return !decided_.empty(); });
    Hand(lock, take);
  }
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  void SetGone() {
    std::lock_guard lock(mutex_);
    gone_ = true;
  }
  bool Gone() {
    std::lock_guard lock(mutex_);
    return gone_;
  }

 private:
  template <typename Taker>
  void Hand(std::unique_lock<std::mutex>& lock, Taker take) {
    std::vector<Decided> decided;
    decided.swap(decided_);
    lock.unlock();
    for (Decided& each : decided)
      take(each);
    lock.lock();
  }

  size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<Decided> decided_;
  bool closed_ = false;
  bool gone_ = false;
};

// One connection's thread: a session, opened again after clamd has closed one (a stream over its
// limit, an unexpected reply, its idle time-out).
class Checker {
 public:
  Checker(const ClamdAddress& address, Pipeline& pipeline)
      : address_(address), pipeline_(pipeline) {}

  void Run() {
    Job job;
    while (pipeline_.Pop(job)) {
      FileVerdict verdict = pipeline_.Gone() ? NotChecked(std::string(WentAway)) : Check(job);
      close(job.fd);
      pipeline_.Done(job.entry, std::move(verdict));
    }
    if (connection_.IsOpen()) connection_.Send("END");
  }

 private:
  FileVerdict Check(const Job& job) {
    // A session that answered before may have been closed by clamd since: one more try.
    for (int attempt = 0; attempt < 2; ++attempt) {
      bool reused = connection_.IsOpen() && answered_;
      if (!connection_.IsOpen() && !OpenSession()) break;
      std::optional<FileVerdict> verdict = Request(job);
      if (verdict) return *verdict;
      connection_.Close();
      if (!reused) break;
    }
    pipeline_.SetGone();
    return NotChecked(std::string(WentAway));
  }

  bool OpenSession() {
    std::string why;
    request_ = 0;
    answered_ = false;
    return connection_.Open(address_, ConnectTimeout, why) && connection_.Send("IDSESSION");
  }

  // The verdict; nullopt when the connection broke before a reply.
  std::optional<FileVerdict> Request(const Job& job) {
    ++request_;
    ScanRequest scanned =
        address_.kind == ClamdAddress::Kind::Local ? ScanRequest::Descriptor : ScanRequest::Stream;
    if (scanned == ScanRequest::Descriptor) {
      if (!connection_.Send("FILDES") || !connection_.SendDescriptor(job.fd)) return std::nullopt;
    } else {
      if (!connection_.Send("INSTREAM")) return std::nullopt;
      switch (connection_.SendStream(job.fd)) {
        case ClamdConnection::Streamed::Whole:
        case ClamdConnection::Streamed::AnsweredEarly:
          break;
        case ClamdConnection::Streamed::Broken:
          return std::nullopt;
        case ClamdConnection::Streamed::FileUnreadable:
          connection_.Close();  // a stream cannot be taken back: the session starts again
          return FileVerdict{Finding::Unreadable, {}};
      }
    }
    std::optional<std::string> reply = connection_.Reply(ScanTimeout);
    if (!reply) return std::nullopt;
    answered_ = true;
    ScanReply read = ParseScanReply(*reply, request_, scanned);
    switch (read.kind) {
      case ScanReply::Kind::Clean:
        return FileVerdict{};
      case ScanReply::Kind::Infected:
        return FileVerdict{Finding::Infected, read.virus};
      case ScanReply::Kind::TooLarge:
        connection_.Close();
        return NotChecked("larger than clamd takes (" + std::to_string(job.size) + " bytes)");
      case ScanReply::Kind::Unexpected:
        break;
    }
    connection_.Close();  // what else it may say on this session is anyone's guess
    return NotChecked("clamd answered \"" + scanner::Printable(*reply) + "\"");
  }

  const ClamdAddress& address_;
  Pipeline& pipeline_;
  ClamdConnection connection_;
  unsigned request_ = 0;
  bool answered_ = false;
};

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
    if (pipeline_.Gone()) return Note(entry.path, "not checked: " + std::string(WentAway), true);
    int fd =
        openat(entry.folder, entry.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Note(entry.path, errno == ELOOP ? "link, not followed" : "cannot be read");
    struct stat status = {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_dev != entry.status.st_dev || status.st_ino != entry.status.st_ino) {
      close(fd);
      return Note(entry.path, "cannot be read");  // replaced since the walk looked at it
    }
    size_t index = lines_.Add({entry.path, {}, false, {status.st_dev, status.st_ino}});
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

}  // namespace

size_t ClamdConnections() {
  size_t cores = std::max<size_t>(std::thread::hardware_concurrency(), 1);
  // The walk's folders take a quarter of the descriptors; the connections and the files queued for
  // them no more than another.
  size_t budget = std::max<size_t>(scanner::KeptFolders() / (1 + QueuedPerConnection), 1);
  return std::clamp<size_t>(cores, 1, std::min(MostConnections, budget));
}

int ScanThroughClamd(scanner::ScanConsole& console, const scanner::ScanCommand& command,
                     const std::optional<fs::path>& quarantine, const ClamdAddress& address,
                     const fs::path& folder) {
  size_t connections = ClamdConnections();
  VerdictLines lines(console, command, quarantine);
  Pipeline pipeline(connections * QueuedPerConnection);
  std::deque<Checker> checkers;  // each stays where it is made: a thread works on it
  std::vector<std::thread> threads;
  for (size_t i = 0; i < connections; ++i) {
    checkers.emplace_back(address, pipeline);
    threads.emplace_back(&Checker::Run, &checkers.back());
  }
  ClamdSelection selection(command.allFiles, lines, pipeline);
  scanner::WalkTree(folder, selection);
  pipeline.Close();
  while (selection.pending() > 0)
    selection.Collect(true);
  for (std::thread& thread : threads)
    thread.join();
  return lines.Finish();
}

}  // namespace clamav
