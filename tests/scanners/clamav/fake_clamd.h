// A stand-in for clamd on a unix socket, for what the real one cannot be made to do on cue: it
// answers PING, VERSION and sessions as clamd does, and each FILDES as the test says (a reply of
// its choosing, a reply cut off, its death after some verdicts), seeing the descriptor it got.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scanner_test {

class FakeClamd {
 public:
  struct Answer {
    std::string reply;    // sent with its NUL unless `cut`
    bool cut = false;     // sent without it, and the connection closed
    bool goAway = false;  // then every connection closed and no more taken
  };
  // The answer to the `request`th FILDES of a session, `fd` the descriptor it brought.
  using Answering = std::function<Answer(unsigned request, int fd)>;

  // `sent`, when given, is called once each answer has gone out (and the stand-in has gone away,
  // when the answer said so).
  FakeClamd(std::string path, Answering answering, std::function<void()> sent = {})
      : path_(std::move(path)), answering_(std::move(answering)), sent_(std::move(sent)) {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, 16), 0);
    acceptor_ = std::thread([this] { Accept(); });
  }
  FakeClamd(const FakeClamd&) = delete;
  FakeClamd& operator=(const FakeClamd&) = delete;
  ~FakeClamd() {
    GoAway();
    acceptor_.join();
    for (std::thread& connection : connections_)
      connection.join();
    for (int fd : open_)
      close(fd);
    close(listener_);
    unlink(path_.c_str());
  }

 private:
  void Accept() {
    for (;;) {
      int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      std::lock_guard lock(mutex_);
      if (fd < 0 || gone_) {
        if (fd >= 0) close(fd);
        return;
      }
      open_.push_back(fd);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void GoAway() {
    std::lock_guard lock(mutex_);
    gone_ = true;
    shutdown(listener_, SHUT_RDWR);
    for (int fd : open_)
      shutdown(fd, SHUT_RDWR);
  }

  // One byte, and the descriptor that came with it, if any.
  static bool ReadByte(int fd, char& byte, int& passed) {
    iovec data = {&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message = {};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(fd, &message, MSG_CMSG_CLOEXEC) != 1) return false;
    if (cmsghdr* rights = CMSG_FIRSTHDR(&message); rights != nullptr)
      std::memcpy(&passed, CMSG_DATA(rights), sizeof passed);
    return true;
  }

  // The next NUL-ended command.
  static bool Command(int fd, std::string& command, int& passed) {
    command.clear();
    for (char byte = 0; ReadByte(fd, byte, passed);) {
      if (byte == 0) return true;
      command += byte;
    }
    return false;
  }

  // Fails quietly on a connection that went away meanwhile.
  static void Send(int fd, const std::string& reply, bool withEnd = true) {
    [[maybe_unused]] ssize_t sent =
        send(fd, reply.c_str(), reply.size() + (withEnd ? 1 : 0), MSG_NOSIGNAL);
  }

  void Serve(int fd) {
    std::string command;
    unsigned request = 0;
    bool session = false;
    int passed = -1;
    while (Command(fd, command, passed)) {
      if (command == "zPING") {
        Send(fd, "PONG");
      } else if (command == "zVERSION") {
        Send(fd, "ClamAV 0.0-fake");
      } else if (command == "zIDSESSION") {
        session = true;
        continue;
      } else if (command == "zEND") {
        break;
      } else if (command == "zFILDES" && session) {
        // The descriptor comes with the byte after the command.
        char byte = 0;
        if (!ReadByte(fd, byte, passed)) break;
        Answer answer = answering_(++request, passed);
        if (passed >= 0) close(passed);
        passed = -1;
        Send(fd, std::to_string(request) + ": " + answer.reply, !answer.cut);
        if (answer.goAway) GoAway();
        if (sent_) sent_();
        if (answer.cut || answer.goAway) break;
        continue;
      } else {
        Send(fd, "UNKNOWN COMMAND");
      }
      if (!session) break;
    }
    shutdown(fd, SHUT_RDWR);
  }

  std::string path_;
  Answering answering_;
  std::function<void()> sent_;
  int listener_ = -1;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<int> open_;
  bool gone_ = false;
};

}  // namespace scanner_test
