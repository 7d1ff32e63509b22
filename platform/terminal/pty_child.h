// A host program on a pseudo-terminal of its own. forkpty makes it the leader of a session and a
// process group of its own, so that it and whatever it starts can be ended together, whatever
// groups they made and wherever they went (stray_processes.h); its end
// is noticed through a pidfd (or a poll of waitpid), never a blocking wait, so that a child
// that closes its pty and runs on, or one that leaves a writer behind, cannot hold kelvorin.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace terminal {

struct WindowSize {
  uint16_t columns = 80;
  uint16_t rows = 25;
};

class PtyChild {
 public:
  static constexpr int NotStartedExitCode = 127;
  // How long the group has, after SIGHUP or SIGTERM, before what is left of it gets SIGKILL.
  static constexpr int GraceMs = 300;

  // Returns once the child has exec'd, so that its pty is its controlling terminal before any
  // key reaches it, or has failed to.
  PtyChild(const std::string& path, std::vector<std::string> arguments, WindowSize window);
  // Ends what is left of the group and reaps the child.
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // 0 once the child runs, else why it does not.
  int error() const { return error_; }
  int master() const { return master_; }
  // Readable once the child has ended; -1 where the kernel has no pidfds.
  int endFd() const { return endFd_; }

  // The wait status once the child has ended; none while it runs. Never blocks.
  std::optional<int> Reaped();
  // Sends `signal` to the whole group (and SIGCONT, so that a stopped member hears it).
  void SignalGroup(int signal) const;
  // SIGSTOP to the whole group, as the terminal's suspend stops a job; SignalGroup(SIGCONT) lets it
  // go on.
  void StopGroup() const;
  // SIGHUP to the group and to the child's strays, then SIGKILL to what is left of them after
  // GraceMs.
  void EndGroup();

 private:
  [[noreturn]] static void Exec(const std::string& path, char** argv, char** envp, int report);

  pid_t pid_ = -1;
  int master_ = -1;
  int endFd_ = -1;
  int error_ = 0;
  std::optional<int> status_;
};

// Ends the group and the strays of the child that runs now, if any, as EndGroup would: for the
// handlers of the signals that end kelvorin. Async-signal-safe.
void EndRunningChildGroup();

}  // namespace terminal
