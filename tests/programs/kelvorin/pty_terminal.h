// kelvorin on a pseudo-terminal that the test is the other end of: every byte it writes to its
// terminal, kept as written; its standard error kept apart; input written with the timing the test
// chooses (a click's press and release in one write, an Esc sequence cut by a pause); its exit
// status; the terminal's settings before it started, now, and after it ended. The program runs as
// a job, as under a shell; it and its session's leader are ended by their pids if they outlive
// the test.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

namespace tty_test {

struct Environment {
  std::vector<std::string> set;    // NAME=VALUE, over the test's own environment
  std::vector<std::string> unset;  // names taken out of it
};

class PtyTerminal {
 public:
  // Starts `program` in `folder` on a terminal of `columns` x `rows`.
  PtyTerminal(const std::string& program, const std::string& folder, const Environment& environment,
              int columns = 80, int rows = 25);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Send(const std::string& bytes);
  // Reads until `text` has come since the last Mark (or the start); false after `timeoutMs`, long
  // since the tests run beside the rest of make test (tmux_pane.h says why).
  bool WaitFor(const std::string& text, int timeoutMs = 20000);
  // Reads what comes within `ms`.
  void Collect(int ms);
  // Everything the program wrote to its terminal; what came since the last Mark.
  const std::string& Output() const { return output_; }
  std::string Since() const { return output_.substr(mark_); }
  void Mark() { mark_ = output_.size(); }
  // What it wrote to its standard error so far.
  std::string Errors();
  // Waits for the program to end; its exit status (128 + the signal that ended it), -1 when it
  // did not end in time.
  int ExitStatus(int timeoutMs = 20000);
  pid_t Pid() const { return pid_; }
  // Whether the terminal is in cooked mode now (a line discipline that echoes and waits for
  // Enter), as a shell leaves it, or raw as kelvorin takes it.
  bool Cooked() const;
  // Whether the terminal's settings after the end are those before the start.
  bool SettingsPutBack() const;

 private:
  bool ReadSome(int timeoutMs);

  int master_ = -1;
  int replica_ = -1;  // kept open, so that a read never sees the end while the test reads on
  int errors_ = -1;
  pid_t leader_ = -1;  // the session's leader, whose job the program is
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  size_t mark_ = 0;
  termios before_{};
  termios after_{};
};

}  // namespace tty_test
