// The emulated PC in real time with the terminal as its screen, keyboard and mouse: frames are
// drawn when the program waits (for a key, in a BIOS wait, while a child writes), and what the
// terminal sends becomes BIOS keystrokes and the mouse driver's state; a beep of the PC's
// speaker rings the terminal's bell. While nothing comes and nothing is timed, a wait for input
// blocks on the terminal without a time-out, so an idle program does not wake.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/emulated/machine.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_session.h"

namespace terminal {

// A lone Esc's wait for the rest of a sequence: ESCDELAY in milliseconds (null when unset), as
// curses programs take it, else 100.
uint32_t EscTimeoutFromEnvironment(const char* escdelay);

class TerminalPc {
 public:
  // How long a wait for input blocks while a button is held: the reader repeats its code, so
  // time must pass even with no input.
  static constexpr int HeldButtonPollMs = 10;
  // The least time between two frames, and between two bells.
  static constexpr int FrameMs = 15;
  static constexpr int BellGapMs = 100;

  TerminalPc(emulated::Machine& pc, TerminalSession& session,
             const TerminalCapabilities& capabilities, const TerminalCharset& charset,
             uint32_t escTimeoutMs);

  // Draws what changed (at most one frame per FrameMs unless `now`).
  void DrawFrame(bool now = false);
  // The keyboard's feeder: blocks for the terminal as long as nothing is timed, and plays what
  // it sent.
  bool WaitForInput();
  // A BIOS wait of `ms` in real time, drawing and reading the terminal meanwhile.
  void Wait(uint64_t ms);

 private:
  // Reads what the terminal sent within `timeoutMs` (-1: until something comes).
  void ReadTerminal(int timeoutMs);
  int InputTimeoutMs() const;
  void Apply(const TerminalEvent& event);
  void ReleaseHeldButtons();
  void ApplyMouse(const MouseState& state);
  void RingForSounds();
  void SyncClock();
  void TakeWindowSize();
  // A window smaller than 80 x 25: says so, and input is dropped with a bell until it grows.
  bool FitsWindow();

  emulated::Machine& pc_;
  TerminalSession& session_;
  TerminalRenderer renderer_;
  TerminalInputDecoder decoder_;
  uint32_t escTimeoutMs_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastByte_;
  std::chrono::steady_clock::time_point lastFrame_;
  std::chrono::steady_clock::time_point lastBell_;
  int columns_ = 0;
  int rows_ = 0;
  MouseState lastReport_;  // in the terminal's cells
  size_t soundsEnded_ = 0;
  bool wasSounding_ = false;
  bool tooSmallShown_ = false;
};

}  // namespace terminal
