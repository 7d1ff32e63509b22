// The terminal as the program's screen for the time of a run: raw input, the alternate screen and
// mouse reporting, all put back on every way out. The destructor restores it on a normal end;
// every signal that ends the process restores it too (after the ending hook), then ends the
// process as the signal would. SIGTSTP puts it back and stops; SIGCONT takes it again and asks
// for the screen to be drawn whole, as SIGWINCH does.
#pragma once

#include <string>

namespace terminal {

class TerminalSession {
 public:
  // Takes over standard input and output, which must be a terminal; `enter` and `leave` are the
  // sequences that set up and put back the screen.
  TerminalSession(std::string enter, std::string leave);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Active() const { return active_; }
  // Puts the terminal back now, as the destructor would.
  void Close();
  // Ctrl+Z: the job stopped, as the terminal's suspend character stops it (SIGTSTP to the process
  // group, which puts the terminal back first); back here once it goes on.
  static void Suspend();
  // Columns and rows of the window now.
  static bool WindowSize(int& columns, int& rows);
  // Called first by the handlers of the signals that end the process (async-signal-safe).
  static void OnEnding(void (*hook)());
  // Set by SIGWINCH and SIGCONT (the window may be another size, and its contents unknown);
  // cleared by the call.
  static bool TakeRedraw();
  // Readable once a redraw is wanted and until TakeRedraw: for a wait that blocks in poll.
  static int WakeFd();

  void Write(const std::string& bytes);

 private:
  bool active_ = false;
};

}  // namespace terminal
