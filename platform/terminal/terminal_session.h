// The terminal as the program's screen for the time of a run: raw input, the alternate screen and
// mouse reporting, all put back on every way out. The destructor restores it on a normal end;
// SIGINT, SIGTERM, SIGHUP and the crash signals restore it too, then end the process as the
// signal would; a window that shrinks below 80 x 25 is reported, not drawn into.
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
  // Columns and rows of the window now.
  static bool WindowSize(int& columns, int& rows);
  // Set by SIGWINCH; cleared by the call.
  static bool TakeResized();
  // Readable once SIGWINCH has come and until TakeResized: for a wait that blocks in poll.
  static int ResizeFd();

  void Write(const std::string& bytes);

 private:
  bool active_ = false;
};

}  // namespace terminal
