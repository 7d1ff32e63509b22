// A program on a pseudo-terminal of 80 x 25 that the test holds: every byte it writes to its
// terminal kept as written, its standard error kept apart, bytes sent as typed, its exit status,
// and the terminal's settings before it started and after it ended. For what a byte-level test
// reads exactly: the charset of the glyphs, the SGR sent, nothing at all written.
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

class PtyProgram {
 public:
  PtyProgram(const std::string& program, const Environment& environment);
  // Ends the program by its pid when it still runs.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads until `bytes` have come; false after `timeoutMs`.
  bool WaitFor(const std::string& bytes, int timeoutMs = 5000);
  void Send(const std::string& bytes);
  // Waits for the end, reading what comes meanwhile; -1 when it did not end in time.
  int ExitStatus(int timeoutMs = 5000);

  // What the program wrote to its terminal, and to its standard error.
  const std::string& Output() const { return output_; }
  std::string Errors();
  // Whether the terminal's settings after the end are those before the start.
  bool SettingsPutBack() const;

 private:
  void Read(int timeoutMs);

  int master_ = -1;
  int replica_ = -1;
  int errors_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  termios before_{};
  termios after_{};
};

}  // namespace tty_test
