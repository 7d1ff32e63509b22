#include "platform/terminal/terminal_pc.h"

#include <poll.h>
#include <unistd.h>

#include <thread>

namespace terminal {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int NeededColumns = 80;
constexpr int NeededRows = 25;
constexpr char TooSmall[] =
    "\x1b[H\x1b[2J\x1b[0mKelvorin needs a window of 80 x 25 or more; please make this one larger.";

constexpr emulated::MouseButton Buttons[] = {
    emulated::MouseButton::Left, emulated::MouseButton::Right, emulated::MouseButton::Middle};

int64_t MsSince(Clock::time_point then) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - then).count();
}

}  // namespace

TerminalPc::TerminalPc(emulated::Machine& pc, TerminalSession& session,
                       const TerminalCapabilities& capabilities, const TerminalCharset& charset)
    : pc_(pc),
      session_(session),
      renderer_(capabilities, charset),
      started_(Clock::now()),
      lastByte_(started_),
      lastFrame_(started_ - milliseconds(FrameMs)) {
  if (!charset.IsUtf8()) decoder_.SetEightBitCharacters(charset.Input());
  pc_.clock().SetMs(0);
  pc_.keyboard().SetFeeder([this] { return WaitForInput(); });
  pc_.clock().SetWaiter([this](uint64_t ms) { Wait(ms); });
}

bool TerminalPc::FitsWindow() {
  int columns = 0;
  int rows = 0;
  if (!TerminalSession::WindowSize(columns, rows)) return true;
  if (columns >= NeededColumns && rows >= NeededRows) return true;
  session_.Write(TooSmall);
  renderer_.Invalidate();
  return false;
}

void TerminalPc::DrawFrame(bool now) {
  if (!now && MsSince(lastFrame_) < FrameMs) return;
  if (TerminalSession::TakeResized()) renderer_.Invalidate();
  if (!FitsWindow()) return;
  session_.Write(renderer_.Render(pc_.Screen()));
  lastFrame_ = Clock::now();
}

// The program's time is the real time since the start.
void TerminalPc::SyncClock() {
  uint64_t nowMs = uint64_t(MsSince(started_));
  if (nowMs > pc_.clock().NowMs()) pc_.clock().AdvanceMs(nowMs - pc_.clock().NowMs());
}

void TerminalPc::ReadTerminal(int timeoutMs) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, timeoutMs) > 0 && (in.revents & POLLIN)) {
    uint8_t bytes[256];
    ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      decoder_.Feed(std::span<const uint8_t>(bytes, size_t(count)));
      lastByte_ = Clock::now();
    }
  }
  if (decoder_.Pending() && MsSince(lastByte_) >= int64_t(EscTimeoutMs)) decoder_.TimedOut();
  for (const TerminalEvent& event : decoder_.Take())
    Apply(event);
}

void TerminalPc::Apply(const TerminalEvent& event) {
  switch (event.kind) {
    case TerminalEventKind::Key:
      pc_.keyboard().SetShiftFlags(event.key.shiftFlags);
      pc_.keyboard().Push(event.key.character, event.key.scanCode);
      break;
    case TerminalEventKind::CtrlBreak:
      pc_.keyboard().PressCtrlBreak();
      break;
    case TerminalEventKind::Mouse: {
      emulated::Mouse& mouse = pc_.mouse();
      mouse.MoveTo(event.mouse.x, event.mouse.y);
      for (emulated::MouseButton button : Buttons) {
        uint8_t bit = uint8_t(1u << uint8_t(button));
        bool down = (event.mouse.buttons & bit) != 0;
        if (down && !(buttons_ & bit)) mouse.Press(button);
        if (!down && (buttons_ & bit)) mouse.Release(button);
      }
      buttons_ = event.mouse.buttons;
      break;
    }
  }
}

// Always true: the terminal never runs out of input; the program ends by its own choice.
bool TerminalPc::WaitForInput() {
  DrawFrame(true);
  ReadTerminal(PollMs);
  SyncClock();
  return true;
}

void TerminalPc::Wait(uint64_t ms) {
  Clock::time_point until = Clock::now() + milliseconds(ms);
  DrawFrame(true);
  while (Clock::now() < until) {
    int leftMs = int(std::chrono::duration_cast<milliseconds>(until - Clock::now()).count());
    ReadTerminal(leftMs < PollMs ? leftMs : PollMs);
  }
  SyncClock();
}

}  // namespace terminal
