// kelvorin on a pseudo-terminal that the test is the other end of: the bytes it writes, to the
// byte, and input written with the timing the test chooses (a click's press and release in one
// write, an Esc sequence cut by a pause). The program runs as a job, as under a shell; it and
// its session's leader are ended by their pids if they outlive the test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tty_test {

class PtyTerminal {
 public:
  // Starts `program` in `folder` on a terminal of `columns` x `rows`, with `env` (NAME=VALUE
  // words) added to the environment.
  PtyTerminal(const std::string& program, const std::string& folder,
              const std::vector<std::string>& env, int columns = 80, int rows = 25);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Write(const std::string& bytes);
  // Reads until `text` has come since the last Mark (or the start); false after `timeoutMs`.
  bool WaitFor(const std::string& text, int timeoutMs = 5000);
  // Reads what comes within `ms`.
  void Collect(int ms);
  // What came since the last Mark.
  std::string Since() const { return output_.substr(mark_); }
  void Mark() { mark_ = output_.size(); }
  // Waits for the program to end; its exit status (128 + the signal that ended it), -1 when it
  // did not end in time.
  int ExitStatus(int timeoutMs = 5000);
  pid_t Pid() const { return pid_; }
  // Whether the terminal is in cooked mode now (a line discipline that echoes and waits for
  // Enter), as a shell leaves it, or raw as kelvorin takes it.
  bool Cooked() const;

 private:
  bool ReadSome(int timeoutMs);

  int master_ = -1;
  pid_t leader_ = -1;  // the session's leader, whose job the program is
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  size_t mark_ = 0;
};

}  // namespace tty_test
