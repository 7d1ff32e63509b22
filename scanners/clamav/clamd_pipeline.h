// The files that a scan's walk has opened, on their way to the connections that check them, and
// the verdicts on their way back. The walk's thread writes every line; the connections' threads
// only check. The queue is short: each file in it holds a descriptor.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "scanners/clamav/file_verdict.h"

namespace clamav {

struct Job {
  size_t entry = 0;  // the line's index
  int fd = -1;       // the file as the walk opened it; the connection that checks it closes it
  off_t size = 0;
};

struct Decided {
  size_t entry = 0;
  FileVerdict verdict;
};

class Pipeline {
 public:
  using Taker = std::function<void(Decided&)>;

  explicit Pipeline(size_t capacity) : capacity_(capacity) {}

  // Queues the job, waiting while the queue is full and handing what is decided meanwhile to
  // `take`.
  void Push(Job job, const Taker& take);
  // The next job; false once the queue is closed and empty.
  bool Pop(Job& job);
  void Done(size_t entry, FileVerdict verdict);
  // Hands what is decided so far to `take`; with `wait`, first waits for something, unless
  // `pending` (what is still out) is 0.
  void Take(const Taker& take, bool wait, size_t pending);
  // No more jobs will come.
  void Close();

  // clamd has gone: nothing more is sent to it.
  void SetGone();
  bool Gone();

 private:
  void Hand(std::unique_lock<std::mutex>& lock, const Taker& take);

  size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<Decided> decided_;
  bool closed_ = false;
  bool gone_ = false;
};

}  // namespace clamav
