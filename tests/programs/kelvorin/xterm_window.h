// A command in a real xterm of 80 x 25 on an X server of its own (Xvfb, which picks a free
// display), worked through xdotool as a user's mouse and keyboard: the X server's events reach
// xterm, which makes its own key sequences and mouse reports. The screen is read back through
// xterm's print-immediate action, bound to F20, which writes the screen's text to a file. The
// server and xterm are ended, by their pids, with the object.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tty_test {

class XtermWindow {
 public:
  explicit XtermWindow(const std::string& command);
  ~XtermWindow();
  XtermWindow(const XtermWindow&) = delete;
  XtermWindow& operator=(const XtermWindow&) = delete;

  // Whether the server started and xterm's window shows.
  bool Started() const { return started_; }
  // Runs xdotool with these words on the window's display: "key F10", "mousedown 1".
  void Do(const std::string& xdotoolWords) const;
  // mousemove's arguments for the middle of a cell (1-based).
  static std::string CellPixel(uint8_t column, uint8_t row);
  // The window's rows, trailing spaces cut.
  std::vector<std::string> Rows() const;
  // Waits until `text` shows somewhere in the window; false after `timeoutMs`.
  bool WaitFor(const std::string& text, int timeoutMs = 20000) const;
  // Waits for the command to end and gives its exit status; -1 when it did not end in time.
  int ExitStatus(int timeoutMs = 20000) const;

 private:
  // One server and one xterm on it; whether its window shows.
  bool Start(const std::string& command);

  std::string folder_;
  std::string display_;
  pid_t server_ = -1;
  pid_t xterm_ = -1;
  bool started_ = false;
};

}  // namespace tty_test
