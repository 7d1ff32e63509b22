// A clamd of a test's own: started in the foreground with a configuration of its own and the
// test's signatures, on a unix socket in the test's folder and on 127.0.0.1 at a free port, its
// start waited for by PING (it loads its signatures first), ended by its pid.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace scanner_test {

// A port that nothing listens on just now.
inline int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  close(fd);
  return ntohs(address.sin_port);
}

// True when a PONG came back from the socket at `path`.
inline bool Pinged(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  char reply[5] = {};
  bool pong = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              write(fd, "zPING", 6) == 6 && read(fd, reply, sizeof reply) == 5 &&
              std::memcmp(reply, "PONG", 5) == 0;
  close(fd);
  return pong;
}

class TestClamd {
 public:
  // `folder` holds its configuration, socket, log and temporary files (a clamd that a test kills
  // leaves those behind); `database` its signatures.
  TestClamd(const std::filesystem::path& folder, const std::filesystem::path& database,
            const std::string& settings = "")
      : socket_((folder / "clamd.sock").string()), port_(FreePort()) {
    std::filesystem::path configuration = folder / "clamd.conf";
    std::ofstream(configuration) << "Foreground true\n"
                                 << "LocalSocket " << socket_ << "\n"
                                 << "TCPSocket " << port_ << "\nTCPAddr 127.0.0.1\n"
                                 << "DatabaseDirectory " << database.string() << "\n"
                                 << "LogFile " << (folder / "clamd.log").string() << "\n"
                                 << "TemporaryDirectory " << folder.string() << "\n"
                                 << "SelfCheck 0\n"
                                 << settings;
    pid_ = fork();
    if (pid_ == 0) {
      std::string log = (folder / "clamd.out").string();
      FILE* out = std::freopen(log.c_str(), "w", stdout);
      if (out == nullptr || dup2(STDOUT_FILENO, STDERR_FILENO) < 0) _exit(127);
      execl(KELVORIN_CLAMD, KELVORIN_CLAMD, "-c", configuration.c_str(), nullptr);
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Pinged(socket_)) {
      if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, nullptr, WNOHANG) != 0) {
        ADD_FAILURE() << "clamd did not start; see " << (folder / "clamd.out");
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  TestClamd(const TestClamd&) = delete;
  TestClamd& operator=(const TestClamd&) = delete;
  ~TestClamd() { End(SIGTERM); }

  void End(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  const std::string& socket() const { return socket_; }
  std::string tcp() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  std::string socket_;
  int port_;
  pid_t pid_ = -1;
};

}  // namespace scanner_test
