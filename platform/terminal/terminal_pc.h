// The emulated PC in real time with the terminal as its screen, keyboard and mouse: frames are
// drawn when the program waits (for a key, in a BIOS wait, while a child writes), and what the
// terminal sends becomes BIOS keystrokes and the mouse driver's state. While nothing comes, a
// wait blocks on the terminal for a few milliseconds, so an idle program does not spin.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/emulated/machine.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_session.h"

namespace terminal {

class TerminalPc {
 public:
  // How long one wait for the terminal may block, and the least time between two frames.
  static constexpr int PollMs = 10;
  static constexpr int FrameMs = 15;

  TerminalPc(emulated::Machine& pc, TerminalSession& session,
             const TerminalCapabilities& capabilities, const TerminalCharset& charset);

  // Draws what changed (at most one frame per FrameMs unless `now`).
  void DrawFrame(bool now = false);
  // The keyboard's feeder: blocks up to PollMs for the terminal and plays what it sent.
  bool WaitForInput();
  // A BIOS wait of `ms` in real time, drawing and reading the terminal meanwhile.
  void Wait(uint64_t ms);

 private:
  void ReadTerminal(int timeoutMs);
  void Apply(const TerminalEvent& event);
  void SyncClock();
  // A window smaller than 80 x 25: says so and waits until it is large enough.
  bool FitsWindow();

  emulated::Machine& pc_;
  TerminalSession& session_;
  TerminalRenderer renderer_;
  TerminalInputDecoder decoder_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastByte_;
  std::chrono::steady_clock::time_point lastFrame_;
  uint8_t buttons_ = 0;
};

}  // namespace terminal
