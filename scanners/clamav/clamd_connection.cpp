/*
 * Carries commands, descriptors, file bytes and replies over one non-blocking socket, with poll
 * doing the waiting. Open must come first: it sets the descriptor and the time-out that later
 * sends share. A failed send or read comes back as a result and leaves the socket open until
 * Close, Open or the destructor ends it. Answers goes through the whole path once, on a connection
 * of its own.
 */
#include "scanners/clamav/clamd_connection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace clamav {

namespace {

constexpr size_t ChunkBytes = 65536;
constexpr size_t ReadBytes = 4096;
// clamd's longest reply is a virus name's line or its version; a peer that sends more without an
// end is no clamd, and must not fill the memory.
constexpr size_t LongestReply = 4096;

int ConnectWithin(int fd, const sockaddr* address, socklen_t length,
                  std::chrono::milliseconds timeout) {
  if (connect(fd, address, length) == 0) return 0;
  // A unix socket answers at once; its EAGAIN is a full queue, not a connection on its way.
  if (errno != EINPROGRESS) return errno;
  pollfd ready = {fd, POLLOUT, 0};
  int got;
  while ((got = poll(&ready, 1, int(timeout.count()))) < 0 && errno == EINTR) {
  }
  if (got == 0) return ETIMEDOUT;
  int error = 0;
  socklen_t size = sizeof error;
  // POLLOUT says only that the attempt is over; SO_ERROR tells how: 0 for connected or, say,
  // ECONNREFUSED.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

int NewSocket(int family) {
  return socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

}  // namespace

bool ClamdConnection::Open(const ClamdAddress& address, std::chrono::milliseconds timeout,
                           std::string& why) {
  Close();
  sendTimeout_ = timeout;
  if (address.kind == ClamdAddress::Kind::Local) {
    struct stat status = {};
    if (stat(address.path.c_str(), &status) == 0 && !S_ISSOCK(status.st_mode)) {
      why = "it is no socket";
      return false;
    }
    sockaddr_un local = {};
    local.sun_family = AF_UNIX;
    // The zeroed sun_path must keep a byte for the closing NUL: of its 108 bytes on Linux, a path
    // may fill 107.
    if (address.path.size() >= sizeof local.sun_path) {
      why = "its path is longer than a socket's (" + std::to_string(sizeof local.sun_path - 1) +
            " bytes)";
      return false;
    }
    std::memcpy(local.sun_path, address.path.data(), address.path.size());
    fd_ = NewSocket(AF_UNIX);
    int error =
        fd_ < 0 ? errno
                : ConnectWithin(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local, timeout);
    if (error == 0) return true;
    why = std::strerror(error);
    Close();
    return false;
  }
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int error = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found)) {
    why = "its host does not resolve (" + std::string(gai_strerror(error)) + ")";
    return false;
  }
  int error = 0;
  // A name may stand for several addresses: the first that connects wins, each has the full
  // time-out, and if none does, the last one's error is told.
  for (addrinfo* each = found; each != nullptr; each = each->ai_next) {
    fd_ = NewSocket(each->ai_family);
    error = fd_ < 0 ? errno : ConnectWithin(fd_, each->ai_addr, each->ai_addrlen, timeout);
    if (error == 0) break;
    Close();
  }
  freeaddrinfo(found);
  if (fd_ >= 0) return true;
  why = std::strerror(error);
  return false;
}

void ClamdConnection::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // Bytes left from this session would otherwise be read as the next one's reply.
  pending_.clear();
}

bool ClamdConnection::WaitFor(short events, std::chrono::milliseconds timeout) {
  pollfd ready = {fd_, events, 0};
  int got;
  while ((got = poll(&ready, 1, int(timeout.count()))) < 0 && errno == EINTR) {
  }
  return got > 0;
}

bool ClamdConnection::SendAll(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t sent = send(fd_, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // The time-out limits each stall, not the whole send: it starts afresh whenever the buffer
    // fills again.
    if (sent < 0 && errno == EAGAIN && WaitFor(POLLOUT, sendTimeout_)) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= size_t(sent);
  }
  return true;
}

bool ClamdConnection::Send(std::string_view command) {
  std::string message = "z" + std::string(command);
  // The string's own NUL is sent as the end: "PING" goes out as six bytes, "zPING" and the NUL.
  return SendAll(message.c_str(), message.size() + 1);
}

bool ClamdConnection::SendDescriptor(int fd) {
  // On a stream socket a descriptor travels alongside ordinary data, hence this byte. The receiver
  // gets a duplicate, so the caller still has to close its own fd.
  char byte = 0;
  iovec payload = {&byte, 1};
  alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int))> control = {};
  msghdr message = {};
  message.msg_iov = &payload;
  message.msg_iovlen = 1;
  message.msg_control = control.data();
  message.msg_controllen = control.size();
  cmsghdr* rights = CMSG_FIRSTHDR(&message);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(rights), &fd, sizeof fd);
  for (;;) {
    ssize_t sent = sendmsg(fd_, &message, MSG_NOSIGNAL);
    if (sent == 1) return true;
    if (sent < 0 && (errno == EINTR || (errno == EAGAIN && WaitFor(POLLOUT, sendTimeout_))))
      continue;
    return false;
  }
}

ClamdConnection::Streamed ClamdConnection::SendStream(int file) {
  std::vector<char> chunk(4 + ChunkBytes);
  // pread with its own offset leaves the file's position alone, so a second try on a new session
  // starts at byte 0 again.
  for (off_t at = 0;;) {
    // clamd answers at once when the stream passes its limit, and stops reading.
    if (WaitFor(POLLIN, std::chrono::milliseconds(0))) return Streamed::AnsweredEarly;
    ssize_t got;
    while ((got = pread(file, chunk.data() + 4, ChunkBytes, at)) < 0 && errno == EINTR) {
    }
    if (got < 0) return Streamed::FileUnreadable;
    uint32_t length = uint32_t(got);
    // A full chunk of 65536 bytes is 0x00010000 and gives 0, 1, 0, 0. The length sits in front of
    // the data, so both go in one SendAll.
    for (int i = 0; i < 4; ++i)
      chunk[size_t(i)] = char(length >> (24 - 8 * i));
    // clamd may answer and close between the look above and this send; a reply that is waiting
    // counts for more than the broken send.
    if (!SendAll(chunk.data(), 4 + size_t(got)))
      return WaitFor(POLLIN, std::chrono::milliseconds(0)) ? Streamed::AnsweredEarly
                                                           : Streamed::Broken;
    if (got == 0) return Streamed::Whole;
    at += got;
  }
}

std::optional<std::string> ClamdConnection::Reply(std::chrono::milliseconds timeout) {
  // One deadline covers all the reads, so a peer that trickles bytes cannot stretch the wait.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    size_t end = pending_.find('\0');
    // Without a NUL, end is npos and the bytes so far are counted, so a reply that never ends
    // stops here too.
    if (std::min(end, pending_.size()) > LongestReply) return std::nullopt;
    if (end != std::string::npos) {
      std::string reply = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return reply;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() < 0 || !WaitFor(POLLIN, left)) return std::nullopt;
    char buffer[ReadBytes];
    ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, size_t(got));
  }
}

bool Answers(const ClamdAddress& address, std::chrono::milliseconds timeout, std::string& why) {
  ClamdConnection connection;
  if (!connection.Open(address, timeout, why)) return false;
  if (!connection.Send("PING")) {
    why = std::strerror(errno);
    return false;
  }
  std::optional<std::string> reply = connection.Reply(timeout);
  // An absent reply compares unequal, so only the exact word passes.
  if (reply == "PONG") return true;
  why = reply ? "it answered PING with \"" + *reply + "\"" : "no answer to PING";
  return false;
}

}  // namespace clamav
