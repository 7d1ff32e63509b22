/*
 * Hands jobs one way and verdicts the other between threads under one mutex, with one condition
 * variable for room, jobs and verdicts, so a change that can end a wait wakes every waiter.
 */
#include "scanners/clamav/clamd_pipeline.h"

namespace clamav {

void Pipeline::Push(Job job, const Taker& take) {
  std::unique_lock lock(mutex_);
  while (jobs_.size() >= capacity_) {
    // Verdicts end this wait too; Hand then lets the lock go, so the loop looks again for room.
    changed_.wait(lock, [&] { return jobs_.size() < capacity_ || !decided_.empty(); });
    Hand(lock, take);
  }
  jobs_.push_back(job);
  changed_.notify_all();
}

bool Pipeline::Pop(Job& job) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !jobs_.empty() || closed_; });
  if (jobs_.empty()) return false;
  job = jobs_.front();
  jobs_.pop_front();
  changed_.notify_all();
  return true;
}

void Pipeline::Done(size_t entry, FileVerdict verdict) {
  std::lock_guard lock(mutex_);
  decided_.push_back({entry, std::move(verdict)});
  changed_.notify_all();
}

void Pipeline::Take(const Taker& take, bool wait, size_t pending) {
  std::unique_lock lock(mutex_);
  // With nothing out, no Done would come to end the wait.
  if (wait && pending > 0) changed_.wait(lock, [&] { return !decided_.empty(); });
  Hand(lock, take);
}

void Pipeline::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

void Pipeline::SetGone() {
  std::lock_guard lock(mutex_);
  gone_ = true;
}

bool Pipeline::Gone() {
  std::lock_guard lock(mutex_);
  return gone_;
}

// The taker writes lines and may ask the user: never with the lock held.
void Pipeline::Hand(std::unique_lock<std::mutex>& lock, const Taker& take) {
  std::vector<Decided> decided;
  // The swap leaves an empty list for verdicts that arrive while the lock is free.
  decided.swap(decided_);
  lock.unlock();
  for (Decided& each : decided)
    take(each);
  lock.lock();
}

}  // namespace clamav
