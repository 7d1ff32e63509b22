#include "tools/script/script_player.h"

#include <utility>

namespace script {

using script::EventKind;

ScriptPlayer::ScriptPlayer(emulated::Machine& pc, DumpHandler onDump)
    : pc_(pc), onDump_(std::move(onDump)) {
  pc_.keyboard().SetFeeder([this] { return Feed(); });
}

ScriptPlayer::~ScriptPlayer() {
  pc_.keyboard().SetFeeder(nullptr);
}

ScriptPlayer& ScriptPlayer::Play(const script::Event& event) {
  events_.push_back(event);
  return *this;
}

ScriptPlayer& ScriptPlayer::Play(const std::vector<script::Event>& events) {
  events_.insert(events_.end(), events.begin(), events.end());
  return *this;
}

bool ScriptPlayer::Done() const {
  return events_.empty() && !pc_.clock().NextScheduledMs();
}

// While a change is still due on the clock (a button going up), a program that asks for input
// lets the time run on to it before the next event.
bool ScriptPlayer::Feed() {
  emulated::Clock& clock = pc_.clock();
  if (auto nextMs = clock.NextScheduledMs()) {
    clock.AdvanceMs(*nextMs > clock.NowMs() ? *nextMs - clock.NowMs() : 0);
    return true;
  }
  if (events_.empty()) return false;
  // The keys of the last event are let go before the next one.
  pc_.keyboard().SetShiftFlags(0);
  script::Event event = events_.front();
  events_.pop_front();
  Perform(event);
  return true;
}

void ScriptPlayer::Perform(const script::Event& event) {
  emulated::Mouse& mouse = pc_.mouse();
  switch (event.kind) {
    case EventKind::Key:
      pc_.keyboard().SetShiftFlags(event.key.shiftFlags);
      pc_.keyboard().Push(event.key.character, event.key.scanCode);
      break;
    case EventKind::CtrlBreak:
      pc_.keyboard().PressCtrlBreak();
      break;
    case EventKind::Click:
    case EventKind::RightClick:
    case EventKind::DoubleClick:
    case EventKind::Tap:
      PlayMouseEvent(pc_, event.kind, event.column, event.row);
      break;
    case EventKind::Press:
      PlayMouseEvent(pc_, event.kind, event.column, event.row, HoldMs());
      break;
    case EventKind::Release:
      mouse.Release(emulated::MouseButton::Left);
      break;
    case EventKind::Wait:
      pc_.clock().AdvanceMs(event.waitMs);
      break;
    case EventKind::Dump:
      if (onDump_) onDump_();
      break;
  }
}

// While the button is held the key reader makes a code of it every 20 ms and asks for nothing
// else, so the waits that follow a press, up to its release, are how long it is held: they are
// taken now and the release is put on the clock. A press without a release ends with the waits.
uint64_t ScriptPlayer::HoldMs() {
  Hold hold = HoldFrom(events_, 0);  // the press itself has left the queue
  events_.erase(events_.begin(), events_.begin() + long(hold.events));
  return hold.ms > ReleaseAfterMs ? hold.ms : ReleaseAfterMs;
}

void PlayMouseEvent(emulated::Machine& pc, EventKind kind, uint8_t column, uint8_t row,
                    uint64_t holdMs) {
  using emulated::MouseButton;
  MouseButton button = kind == EventKind::RightClick ? MouseButton::Right : MouseButton::Left;
  // When the button changes after the press: up and down by turns.
  std::vector<uint64_t> changesAfterMs;
  if (kind == EventKind::Click || kind == EventKind::RightClick) changesAfterMs = {ReleaseAfterMs};
  if (kind == EventKind::DoubleClick)
    changesAfterMs = {ReleaseAfterMs, SecondPressAfterMs, SecondReleaseAfterMs};
  if (kind == EventKind::Press) changesAfterMs = {holdMs};
  emulated::Clock& clock = pc.clock();
  clock.AdvanceMs(MouseRestMs);
  emulated::Mouse& mouse = pc.mouse();
  mouse.MoveToCell(column, row);
  mouse.Press(button);
  // A tap is over before the program can look.
  if (kind == EventKind::Tap) mouse.Release(button);
  uint64_t startMs = clock.NowMs();
  bool down = true;
  for (uint64_t afterMs : changesAfterMs) {
    down = !down;
    clock.At(startMs + afterMs, [&mouse, button, down] {
      if (down)
        mouse.Press(button);
      else
        mouse.Release(button);
    });
  }
}

}  // namespace script
