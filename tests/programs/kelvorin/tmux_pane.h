// kelvorin in a detached tmux window of 80 x 25, on a tmux server of its own: keys sent to it, the
// pane's text taken, its exit status and the terminal's settings before and after read back. The
// window's shell writes the program's exit status to a file when it ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tty_test {

class TmuxPane {
 public:
  // Starts `command` (run by sh in the window) with the environment `env` (NAME=VALUE words).
  explicit TmuxPane(const std::string& command, const std::string& env = "", int columns = 80,
                    int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // tmux key names: "Tab", "Enter", "Escape", "F10", "Space", "Down", "C-\\" ...
  void Send(const std::vector<std::string>& keys);
  // Bytes as the terminal would send them (a mouse report), unnamed.
  void SendBytes(const std::string& bytes);
  // Each piece as SendBytes does, but straight after the one before: a few milliseconds apart,
  // what a call of the tmux client takes.
  void SendApart(const std::vector<std::string>& pieces);
  // The window's new size, as a user dragging its corner gives it.
  void Resize(int columns, int rows);
  // The pane's rows, trailing spaces cut.
  std::vector<std::string> Rows() const;
  // The colours of the pane's cells as PC attributes, 80 per row as two hex digits each, the
  // rows of the dump format: read back from the colours tmux shows.
  std::vector<std::string> AttributeRows() const;
  // The looks of the pane's cells without colour, 80 hex digits per row, each the sum of its bold
  // (1), underline (2), blink (4) and reverse (8) (a blank shows only its underline and
  // reverse); `coloured` tells whether any cell has a colour.
  static constexpr int MonoBold = 1;
  static constexpr int MonoUnderline = 2;
  static constexpr int MonoBlink = 4;
  static constexpr int MonoReverse = 8;
  std::vector<std::string> MonochromeRows(bool& coloured) const;
  // The background of each of the `columns` cells of every row: the PC's colour (0 to 7) where
  // one was set, '-' where the terminal's own shows.
  std::vector<std::string> BackgroundRows(int columns) const;
  // Whether `text` shows somewhere in the pane now.
  bool Shows(const std::string& text) const;
  // Waits until `text` shows somewhere in the pane; false after `timeoutMs`. The waits are long
  // because the terminal tests run beside the rest of make test: on a loaded machine a program
  // may take seconds to draw or to end, and a wait that ends early costs nothing.
  bool WaitFor(const std::string& text, int timeoutMs = 20000) const;
  // Waits for the program to end and gives its exit status; -1 when it did not end in time.
  int ExitStatus(int timeoutMs = 20000) const;
  // `stty -g` of the pane's terminal before the program and after it, once ExitStatus saw it end.
  std::string TerminalSettings() const;
  // The program's process id, for signals.
  int ProgramPid() const;
  // The folder the program was started in.
  const std::string& Folder() const { return folder_; }

 private:
  std::string name_;
  std::string folder_;
  std::string tmux_;  // the command that reaches the pane's server
  int rows_;
};

// What `command` prints on standard output.
std::string Output(const std::string& command);

// Asks `done` every 20 ms until it holds; false when it still does not after `timeoutMs`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

}  // namespace tty_test
