// Writes to the terminal go on until every byte is out: through a full, slow terminal (a
// non-blocking descriptor that says EAGAIN) and through signals that interrupt the write.
#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

void Interrupt(int) {}

TEST(TerminalSession, WritesEveryByteThroughAFullTerminalAndSignals) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  int savedOut = dup(STDOUT_FILENO);
  ASSERT_EQ(dup2(ends[1], STDOUT_FILENO), STDOUT_FILENO);
  // A signal every millisecond whose handler does not restart what it interrupts.
  struct sigaction interrupting = {}, before = {};
  interrupting.sa_handler = Interrupt;
  sigaction(SIGALRM, &interrupting, &before);
  itimerval everyMs = {{0, 1000}, {0, 1000}}, off = {};
  setitimer(ITIMER_REAL, &everyMs, nullptr);

  std::string sent(1 << 20, '\0');
  for (size_t i = 0; i < sent.size(); ++i)
    sent[i] = char('a' + i % 26);
  std::string received;
  // It reads slowly, and gives up once nothing has come for two seconds: a writer that gave up
  // leaves the rest unsent.
  std::thread slowTerminal([&] {
    // Every signal goes to the writer: one that cut this poll short would end the reading early
    // and leave the writer waiting for room, as it does, for ever.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    char buffer[4096];
    while (received.size() < sent.size()) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      pollfd ready = {ends[0], POLLIN, 0};
      if (poll(&ready, 1, 2000) <= 0) break;
      ssize_t got = read(ends[0], buffer, sizeof buffer);
      if (got <= 0) break;
      received.append(buffer, size_t(got));
    }
  });
  terminal::TerminalSession session{"", ""};  // not a terminal: only its writes are used
  session.Write(sent);
  slowTerminal.join();

  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &before, nullptr);
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
}

}  // namespace
