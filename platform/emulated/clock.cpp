#include "platform/emulated/clock.h"

#include <utility>

#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

// The timer interrupt runs at pc::TimerClockHz / 65536 Hz.
constexpr uint64_t TimerDivisor = 65536;

uint64_t TicksSinceStart(uint64_t ms) {
  return ms * pc::TimerClockHz / (TimerDivisor * 1000);
}

}  // namespace

Clock::Clock(Memory& memory) : memory_(memory) {
  UpdateTickCount();
}

void Clock::AdvanceMs(uint64_t ms) {
  uint64_t targetMs = nowMs_ + ms;
  // Taken one at a time: an action may schedule another that falls before the target.
  while (!scheduled_.empty() && scheduled_.begin()->first <= targetMs) {
    auto next = scheduled_.begin();
    std::function<void()> action = std::move(next->second);
    if (next->first > nowMs_) MoveTo(next->first);
    scheduled_.erase(next);
    action();
  }
  MoveTo(targetMs);
}

void Clock::Wait(uint64_t ms) {
  if (waiter_)
    waiter_(ms);
  else
    AdvanceMs(ms);
}

void Clock::SetMs(uint64_t ms) {
  nowMs_ = ms;
  memory_.SetBios(pc::BiosMidnightFlag, 0);
  UpdateTickCount();
}

void Clock::At(uint64_t ms, std::function<void()> action) {
  // Equal times keep the order of scheduling: a multimap inserts after its equal keys.
  scheduled_.emplace(ms, std::move(action));
}

std::optional<uint64_t> Clock::NextScheduledMs() const {
  if (scheduled_.empty()) return std::nullopt;
  return scheduled_.begin()->first;
}

void Clock::MoveTo(uint64_t ms) {
  uint64_t dayBefore = TicksSinceStart(nowMs_) / pc::BiosTicksPerDay;
  nowMs_ = ms;
  // The BIOS notes a midnight passed until someone asks for the time through INT 1Ah.
  if (TicksSinceStart(nowMs_) / pc::BiosTicksPerDay != dayBefore)
    memory_.SetBios(pc::BiosMidnightFlag, 1);
  UpdateTickCount();
}

void Clock::UpdateTickCount() {
  memory_.SetDoubleWord(pc::Linear(pc::BiosDataArea + pc::BiosTickCount),
                        uint32_t(TicksSinceStart(nowMs_) % pc::BiosTicksPerDay));
}

}  // namespace emulated
