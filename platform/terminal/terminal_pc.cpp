#include "platform/terminal/terminal_pc.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/terminal/ecma48.h"

namespace terminal {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int NeededColumns = 80;
constexpr int NeededRows = 25;
constexpr uint32_t DefaultEscTimeoutMs = 100;
constexpr uint32_t LongestEscTimeoutMs = 10000;
constexpr char Bell[] = "\a";

constexpr emulated::MouseButton Buttons[] = {
    emulated::MouseButton::Left, emulated::MouseButton::Right, emulated::MouseButton::Middle};

int64_t MsSince(Clock::time_point then) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - then).count();
}

// The message of a window that is too small, its words wrapped to the window's width so that
// none is cut, and a size never split between two lines; from the top left corner of a cleared
// screen.
std::string TooSmallMessage(int columns, int rows) {
  auto size = [](int c, int r) { return std::to_string(c) + " x " + std::to_string(r); };
  const std::string words[] = {
      "Kelvorin", "needs", "a",    "window", "of", size(NeededColumns, NeededRows),
      "or",       "more;", "this", "one",    "is", size(columns, rows) + "."};
  std::string out = std::string(ClearScreen) + CursorPosition(1, 1);
  size_t width = size_t(std::max(columns, 1));
  size_t lineLength = 0;
  for (const std::string& word : words) {
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      out += "\r\n";
      lineLength = 0;
    } else if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
  }
  return out;
}

}  // namespace

uint32_t EscTimeoutFromEnvironment(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0') return DefaultEscTimeoutMs;
  char* end = nullptr;
  errno = 0;
  unsigned long ms = std::strtoul(escdelay, &end, 10);
  if (*end != '\0' || errno != 0 || ms > LongestEscTimeoutMs) return DefaultEscTimeoutMs;
  return uint32_t(ms);
}

TerminalPc::TerminalPc(emulated::Machine& pc, TerminalSession& session,
                       const TerminalCapabilities& capabilities, const TerminalCharset& charset,
                       uint32_t escTimeoutMs)
    : pc_(pc),
      session_(session),
      renderer_(capabilities, charset),
      escTimeoutMs_(escTimeoutMs),
      started_(Clock::now()),
      lastByte_(started_),
      lastFrame_(started_ - milliseconds(FrameMs)),
      lastBell_(started_ - milliseconds(BellGapMs)) {
  if (!charset.IsUtf8()) decoder_.SetEightBitCharacters(charset.Input());
  TakeWindowSize();
  pc_.clock().SetMs(0);
  pc_.keyboard().SetFeeder([this] { return WaitForInput(); });
  pc_.clock().SetWaiter([this](uint64_t ms) { Wait(ms); });
}

void TerminalPc::TakeWindowSize() {
  if (!TerminalSession::WindowSize(columns_, rows_)) {
    columns_ = NeededColumns;
    rows_ = NeededRows;
  }
  renderer_.SetWindow(columns_, rows_);
  tooSmallShown_ = false;
}

bool TerminalPc::FitsWindow() {
  if (columns_ >= NeededColumns && rows_ >= NeededRows) return true;
  if (!tooSmallShown_) session_.Write(TooSmallMessage(columns_, rows_));
  tooSmallShown_ = true;
  return false;
}

void TerminalPc::DrawFrame(bool now) {
  RingForSounds();
  if (!now && MsSince(lastFrame_) < FrameMs) return;
  if (TerminalSession::TakeRedraw()) TakeWindowSize();
  if (!FitsWindow()) return;
  session_.Write(renderer_.Render(pc_.Screen()));
  lastFrame_ = Clock::now();
}

// A sound is rung once: when it is seen under way, or when it is seen ended without having been
// seen under way (one shorter than the time between two looks).
void TerminalPc::RingForSounds() {
  const emulated::Speaker& speaker = pc_.speaker();
  size_t ended = speaker.Sounds().size();
  bool sounding = speaker.IsSounding();
  bool ring = (sounding && !wasSounding_) || ended > soundsEnded_ + (wasSounding_ ? 1 : 0);
  soundsEnded_ = ended;
  wasSounding_ = sounding;
  if (ring && MsSince(lastBell_) >= BellGapMs) {
    session_.Write(Bell);
    lastBell_ = Clock::now();
  }
}

// The program's time is the real time since the start.
void TerminalPc::SyncClock() {
  uint64_t nowMs = uint64_t(MsSince(started_));
  if (nowMs > pc_.clock().NowMs()) pc_.clock().AdvanceMs(nowMs - pc_.clock().NowMs());
}

// Nothing timed, nothing to wait for but the terminal: -1, no time-out.
int TerminalPc::InputTimeoutMs() const {
  if (decoder_.Pending()) return int(std::max<int64_t>(0, escTimeoutMs_ - MsSince(lastByte_)));
  if (lastReport_.buttons != 0) return HeldButtonPollMs;
  return -1;
}

void TerminalPc::ReadTerminal(int timeoutMs) {
  pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {TerminalSession::WakeFd(), POLLIN, 0}};
  nfds_t count = watched[1].fd >= 0 ? 2 : 1;
  if (poll(watched, count, timeoutMs) > 0) {
    if (watched[1].revents & POLLIN && TerminalSession::TakeRedraw()) TakeWindowSize();
    if (watched[0].revents & POLLIN) {
      uint8_t bytes[256];
      ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
      if (got > 0) {
        decoder_.Feed(std::span<const uint8_t>(bytes, size_t(got)));
        lastByte_ = Clock::now();
      }
    }
  }
  if (decoder_.Pending() && MsSince(lastByte_) >= int64_t(escTimeoutMs_)) decoder_.TimedOut();
  bool fits = columns_ >= NeededColumns && rows_ >= NeededRows;
  for (const TerminalEvent& event : decoder_.Take()) {
    if (fits || event.kind == TerminalEventKind::Suspend) {
      Apply(event);
    } else if (event.kind != TerminalEventKind::Mouse ||
               event.mouse.buttons != lastReport_.buttons) {
      // The program cannot be seen: what the user meant for it is dropped, and the bell says so.
      if (MsSince(lastBell_) >= BellGapMs) session_.Write(Bell);
      lastBell_ = Clock::now();
    }
  }
}

void TerminalPc::Apply(const TerminalEvent& event) {
  switch (event.kind) {
    case TerminalEventKind::Key:
      ReleaseHeldButtons();
      pc_.keyboard().SetShiftFlags(event.key.shiftFlags);
      pc_.keyboard().Push(event.key.character, event.key.scanCode);
      break;
    case TerminalEventKind::CtrlBreak:
      ReleaseHeldButtons();
      pc_.keyboard().PressCtrlBreak();
      break;
    case TerminalEventKind::Suspend:
      TerminalSession::Suspend();
      break;
    case TerminalEventKind::Mouse:
      ApplyMouse(event.mouse);
      break;
  }
}

// A key while the terminal says a button is down: the terminal lost its release (a user types
// with a hand off the mouse), and the reader, which gives a held button's code before any key,
// would never read the keyboard again. The key counts first as the release.
void TerminalPc::ReleaseHeldButtons() {
  if (lastReport_.buttons == 0) return;
  ApplyMouse({lastReport_.x, lastReport_.y, 0});
}

// Every report goes to the driver as it comes, as a real mouse's interrupt would: its press and
// release counters keep a quick tap, or a whole double click in one read, for the reader, which
// asks for them as well as for the buttons held.
void TerminalPc::ApplyMouse(const MouseState& state) {
  emulated::Mouse& mouse = pc_.mouse();
  // The terminal's cells, taken to the PC screen's where it is shown in the window's middle.
  int x = int(state.x) - renderer_.OriginColumns() * int(PixelsPerCell);
  int y = int(state.y) - renderer_.OriginRows() * int(PixelsPerCell);
  int lastX = (int(pc_.Columns()) - 1) * int(PixelsPerCell);
  int lastY = (int(pc_.Rows()) - 1) * int(PixelsPerCell);
  mouse.MoveTo(uint16_t(std::clamp(x, 0, lastX)), uint16_t(std::clamp(y, 0, lastY)));
  for (emulated::MouseButton button : Buttons) {
    uint8_t bit = uint8_t(1u << uint8_t(button));
    bool down = (state.buttons & bit) != 0;
    if (down && !(lastReport_.buttons & bit)) mouse.Press(button);
    if (!down && (lastReport_.buttons & bit)) mouse.Release(button);
  }
  lastReport_ = state;
}

// Always true: the terminal never runs out of input; the program ends by its own choice.
bool TerminalPc::WaitForInput() {
  DrawFrame(true);
  ReadTerminal(InputTimeoutMs());
  SyncClock();
  return true;
}

void TerminalPc::Wait(uint64_t ms) {
  Clock::time_point until = Clock::now() + milliseconds(ms);
  DrawFrame(true);
  while (Clock::now() < until) {
    int leftMs = int(std::chrono::duration_cast<milliseconds>(until - Clock::now()).count());
    int timeoutMs = InputTimeoutMs();
    ReadTerminal(timeoutMs < 0 ? leftMs : std::min(leftMs, timeoutMs));
  }
  SyncClock();
}

}  // namespace terminal
